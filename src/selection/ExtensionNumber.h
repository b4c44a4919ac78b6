#pragma once
// The number an extension text stands for, read one way wherever the
// program compares extensions: the range source and the grid's sort.
#include "platform/Text.h"

namespace fw {

// An optional sign and the leading digits, blanks skipped; 0 when the text
// starts with no number.
double ExtensionNumber(TextView text);

}  // namespace fw
