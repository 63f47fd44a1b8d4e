#pragma once
// Turning the editor's font descriptions into Qt fonts and back.
#include "layout/StandardFonts.h"

#include <QByteArray>
#include <QFont>

QFont FontForStandard(const kiv::StandardFont &font);
// The stored WFONT entry as a font; false when the entry holds no usable record.
bool FontFromStoredRecord(const QByteArray &stored, QFont &font);
QByteArray StoredRecordOf(const QFont &font);
