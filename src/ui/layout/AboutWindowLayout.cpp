/*
 * Joins the version numbers and fixed text into one line for display.
 */
#include "ui/layout/AboutWindowLayout.h"

namespace fw::aboutwin {

Text VersionText(int major, int minor, int revision) {
    return u" " + ToDecimal(major) + u"." + ToDecimal(minor) + u" Build " + ToDecimal(revision);
}

}  // namespace fw::aboutwin
