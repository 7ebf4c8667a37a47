/*
 * Starts the application, runs the window until it closes, and turns the window's exit status into
 * the program's exit code, all inside RunGuarded.
 */
#include "frametool/Kalvoring.h"

#include "frametool/FrameToolWindow.h"
#include "vcl/Forms.h"

namespace frametool {

int KalvoringMain() {
  return vcl::RunGuarded([] {
    vcl::TApplication& app = vcl::Application();
    app.Initialize();
    app.Title = "カルヴォリング";
    TForm1 Form1;
    app.CreateForm(Form1);
    app.Run();
    return vcl::ExitCodeOf(Form1.ExitStatus());
  });
}

}  // namespace frametool
