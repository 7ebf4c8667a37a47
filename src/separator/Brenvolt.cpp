#include "separator/Brenvolt.h"

#include <exception>
#include <new>

#include "separator/Unit1.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace separator {

int BrenvoltMain() {
  // Nothing ends the program unseen: memory running out (a huge input on
  // the 32-bit build) ends it as a failure with its reason, the files it
  // was writing left as they were.
  try {
    vcl::TApplication& app = vcl::Application();
    app.Initialize();
    app.Title = "ブレンボルト";
    TForm1 Form1;
    app.CreateForm(Form1);
    app.Run();
    return vcl::ExitCodeOf(Form1.ExitStatus());
  } catch (const std::bad_alloc&) {
    vcl::ConsoleMessage("メモリが足りないため、中止しました", true);
  } catch (const std::exception&) {
    vcl::ConsoleMessage("処理を続けられないため、中止しました", true);
  }
  return vcl::ExitCodeOf(vcl::esFailure);
}

}  // namespace separator
