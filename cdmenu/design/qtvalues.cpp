/*
 * Converts configuration values to Qt's types, and colours back again, where any alpha is dropped.
 */
#include "cdmenu/design/qtvalues.h"

void ApplyFontStyle(QFont& font, std::int32_t code) {
  // Higher bits are ignored: 266 (0x10A) acts as 10, bold.
  switch (static_cast<std::uint32_t>(code) & 0xFF) {
  case 1: font.setItalic(true); break;
  case 10: font.setBold(true); break;
  case 11:
    font.setBold(true);
    font.setItalic(true);
    break;
  default: break;  // the style stays as it is
  }
}

QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
         static_cast<TColor>(c.blue()) << 16;
}

QString TypefaceName(std::string_view name) {
  // Cut after decoding, so the limit counts UTF-16 units, not bytes.
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).left(31);
}
