#pragma once
// Captions with a mnemonic, as the menu draws them: "&" marks the next character
// (drawn underlined, the key that presses the control) and "&&" stands for one "&".
#include <QString>

// The caption as it reads on screen: every marker dropped, "&&" as one "&".
QString ShownCaption(const QString& caption);

// The key of the caption's first marked character that can be typed (upper case, as
// Qt names keys: Qt::Key_I for "&Install"; a marked blank is passed over); 0 when
// there is none.
int MnemonicKey(const QString& caption);
