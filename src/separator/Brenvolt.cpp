/*
 * Initializes the application, runs the main window's message loop inside RunGuarded, and returns
 * the exit code derived from the window's final status.
 */
#include "separator/Brenvolt.h"

#include "separator/SeparatorWindow.h"
#include "vcl/Forms.h"

namespace separator {

int BrenvoltMain() {
  return vcl::RunGuarded([] {
    vcl::TApplication& app = vcl::Application();
    app.Initialize();
    app.Title = "ブレンボルト";
    TForm1 Form1;
    app.CreateForm(Form1);
    app.Run();
    return vcl::ExitCodeOf(Form1.ExitStatus());
  });
}

}  // namespace separator
