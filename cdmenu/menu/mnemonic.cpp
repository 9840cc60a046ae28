#include "cdmenu/menu/mnemonic.h"

QString ShownCaption(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // A marker shows the character after it as it is; a marker at the end shows nothing.
    if (caption[i] == u'&' && ++i == caption.size()) break;
    shown += caption[i];
  }
  return shown;
}

int MnemonicKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    const QChar marked = caption[++i];
    if (marked != u'&' && marked.isPrint() && !marked.isSpace()) return marked.toUpper().unicode();
  }
  return 0;
}
