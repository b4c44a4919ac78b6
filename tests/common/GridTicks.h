#pragma once
// Whether a row is ticked, read from the grid model the list view shows.
#include "selection/GridModel.h"

namespace fw::test_support {

inline bool IsTicked(const GridModel& model, int row) {
    return model.Ticked(row);
}

}  // namespace fw::test_support
