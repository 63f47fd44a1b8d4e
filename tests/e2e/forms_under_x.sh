#!/usr/bin/env bash
# Window tests whose outcome depends on a real X server's fonts and style (the symbol form's cells),
# run under Xvfb with the X platform instead of offscreen.
#   forms_under_x.sh TEST-PROGRAM GTEST-FILTER
PROGRAM=$1
FILTER=$2
source "$(dirname "$0")/xsession.sh"
export QT_QPA_PLATFORM=xcb
"$PROGRAM" --gtest_filter="$FILTER"
