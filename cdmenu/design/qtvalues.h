#pragma once
// The configuration's values as Qt takes them: colours, font styles, typeface names.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <string_view>

#include "cdmenu/config/values.h"

// Applies a font style code (low 8 bits: 1 italic, 10 bold, 11 both; else nothing).
void ApplyFontStyle(QFont& font, std::int32_t code);

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Typeface names are kept to 31 characters, as the system's font records keep them.
QString TypefaceName(std::string_view name);
