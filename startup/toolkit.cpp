/*
 * Reports a refusal, opens the display and sets up the toolkit, then either hands over the
 * application object or shows the refusal and drops it. The setup runs in both cases, so the error
 * box has it too.
 */
#include "startup/toolkit.h"

#include "platform/bundle.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/icon.h"
#include "platform/locale.h"
#include "platform/msgbox.h"
#include "platform/translations.h"

namespace startup {

std::unique_ptr<QApplication> StartToolkit(const ProgramInfo& program, const std::string& refusal, int& argc,
                                           char** argv) {
  Finish(stderr, refusal, kUsageError);
  platform::UseBundledQt();
  // Left empty after a refusal, which standard error has already told.
  const std::string noDisplay =
      refusal.empty() ? std::string(program.name) + ": cannot open a window: no display can be opened\n" : "";
  auto app = platform::OpenDisplay(argc, argv, noDisplay, refusal.empty() ? kNoDisplay : kUsageError);
  platform::LoadQtTranslations();
  platform::AddDesignFontFiles();
  platform::UseUtf8CharacterLocale();  // after Qt, which sets the locale from the environment
  platform::UseBuiltInIcon();
  if (refusal.empty()) return app;
  if (platform::DisplayIsSeen()) platform::ShowStandardErrorBox(RefusalBoxText(program, refusal));
  return nullptr;
}

} // namespace startup
