// Brenvolt from its start to its end under the scripted backend, the tests of
// Brenvolt.cpp, SeparatorWindow.cpp and SeparationRun.cpp: where the
// drawings come from, the question before a "/G" run, drops, closing and Esc
// during a run, output names and folders, empty frames, the auxiliary frame,
// printing, and the outputs that must never be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "BrenvoltTesting.h"
#include "jww/Drawing.h"
#include "separator/Brenvolt.h"
#include "separator/SeparatorWindow.h"
#include "support/JwwBuilder.h"
#include "support/TestFiles.h"
#include "vcl/KeyState.h"
#include "vcl/SysUtils.h"
#include "vcl/TextFiles.h"

namespace separator {
namespace {

/// One paper frame of a fixture drawing, with its name texts and how many
/// plain lines lie inside it.
struct TFrameSpec {
  double XMin, YMin, XMax, YMax;
  std::vector<std::string> Names;
  int Lines = 1;
};

std::vector<TFrameSpec> Row(int Count, int Lines = 1) {
  std::vector<TFrameSpec> frames;
  for (int i = 0; i < Count; ++i) frames.push_back({i * 430.0, 0, i * 430.0 + 420, 297, {}, Lines});
  return frames;
}

void FillDrawing(jww::TJwwData& d, const std::vector<TFrameSpec>& Frames) {
  d.SizeHeaderTables();
  for (const TFrameSpec& f : Frames) {
    jwwtest::AddFrame(d, f.XMin, f.YMin, f.XMax - f.XMin, f.YMax - f.YMin);
    for (int i = 0; i < f.Lines; ++i)
      jwwtest::Add(d, jwwtest::MakeLine(f.XMin + 10, f.YMin + 10 + i, f.XMin + 50, f.YMin + 10 + i));
    for (size_t i = 0; i < f.Names.size(); ++i)
      jwwtest::Add(d, jwwtest::MakeText(f.XMin + 5, f.YMax - 20 - 5.0 * i, "【名】" + f.Names[i], 9, 0));
  }
}

std::string DrawingBytes(const std::vector<TFrameSpec>& Frames, int32_t Version = 600) {
  jww::TJwwData d;
  FillDrawing(d, Frames);
  return jwwtest::TJwwBuilder::Drawing(d, Version);
}

class BrenvoltTest : public ProgramFolderTest {
 protected:
  std::string Drawing(const std::string& Name, const std::vector<TFrameSpec>& Frames, int32_t Version = 600) {
    const std::string path = Path(Name);
    EXPECT_TRUE(jwwtest::WriteFileBytes(path, DrawingBytes(Frames, Version)));
    return path;
  }
  /// The settings file: the program's defaults with some lines replaced.
  void Settings(const TSettingsLines& Lines) { WriteFile(SettingsPath(), SettingsText(Lines)); }
  void Start(std::vector<std::string> Args) {
    Backend.Args = std::move(Args);
    vcl::Application().Initialize();
    BrenvoltMain();
  }
  std::vector<std::string> Jww(const std::string& Sub = "") const {
    std::vector<std::string> names;
    for (const std::string& n : Listing(Sub)) {
      if (vcl::ExtractFileExt(n) == ".jww" && !Inputs.count(Sub + n)) names.push_back(n);
    }
    return names;
  }
  /// Marks a file of the folder as an input, left out of Jww().
  std::string Input(const std::string& Path) {
    Inputs.insert(Path.substr(Dir.size()));
    return Path;
  }
  std::set<std::string> Inputs;
};

TEST_F(BrenvoltTest, CommandLineTakesTheExistingDrawingsAndEnds) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  WriteFile(Path("b.txt"), "JwwData.");
  Start({a, Path("b.txt"), Path("missing.jww"), ""});
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
  EXPECT_EQ(Backend.StatusTexts, (std::vector<std::string>{"変換中(1/1) " + a, "変換完了(1)"}));
  EXPECT_TRUE(Backend.FormsShown.empty());  // the window never came on the screen
  EXPECT_EQ(ReadLines(SettingsPath()).size(), 17u);
}

TEST_F(BrenvoltTest, ListedFilesThatAreNoDrawingsAreSkippedButCounted) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string fake = Input(Path("fake.JWW"));
  WriteFile(fake, "NotJww..");
  Start({fake, a});
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(2)");
}

TEST_F(BrenvoltTest, APipeNamedLikeADrawingIsRefusedWithoutWaiting) {
  // Nothing ever writes into the pipe: opening it to read would wait for
  // ever. The run goes on in a child that an alarm ends if it waits.
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string pipe = Input(Path("x.jww"));
  ASSERT_EQ(mkfifo(Native(pipe).c_str(), 0600), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(10);
    Start({pipe, a});
    // A pipe is no file that can be read: a failed read, with the reason.
    _exit(Backend.StatusTexts.empty()                                ? 2
          : Backend.StatusTexts.back() != "変換完了(2)　読込失敗:1" ? 1
          : Backend.Problems != std::vector<std::string>{pipe + "：読込失敗　開けません：通常のファイルではありません"}
              ? 3
              : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the run waited on the pipe";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
}

TEST_F(BrenvoltTest, SlashGTakesTheDrawingOfJwcTemp) {
  MakeFolder("plans");
  const std::string site = Drawing("plans/site.jww", Row(2));
  WriteFile(Path("JWC_TEMP.TXT"), "hq\r\nfile= \t " + site + "   \r\nfile=other\r\n");
  Start({"/G"});
  EXPECT_EQ(Jww("plans/"), (std::vector<std::string>{"0_site.jww", "1_site.jww", "site.jww"}));
  EXPECT_EQ(Backend.StatusTexts.front(), "変換中(1/1) " + site);
  EXPECT_TRUE(Backend.MessageBoxes.empty());
}

TEST_F(BrenvoltTest, SlashGWithoutAUsableFileNameSeparatesNothing) {
  const std::string a = Drawing("a.jww", Row(1));
  Settings({{LineConfirmSaved, "1"}});  // the question is asked only when a drawing is listed
  // A "file=" line longer than a line may be is none, though its first 16 KB
  // name the drawing.
  const std::string overlong = "file=" + a + std::string(vcl::TTextLineReader::MaxLineBytes, ' ') + "x\r\n";
  for (const std::string& jwc : {std::string(), std::string("hq\r\n"), std::string("file=\r\n"),
                                 "file=" + Path("gone.jww") + "\r\n", "File=" + a + "\r\n", overlong}) {
    std::filesystem::remove(Native(Path("JWC_TEMP.TXT")));
    if (!jwc.empty()) WriteFile(Path("JWC_TEMP.TXT"), jwc);
    Start({"/G"});
    EXPECT_TRUE(Backend.StatusTexts.empty()) << jwc;
    EXPECT_TRUE(Backend.MessageBoxes.empty()) << jwc;
  }
  WriteFile(Path("JWC_TEMP.TXT"), "file=" + a + "\r\n");
  Start({"/g"});  // not "/G": an argument that is no drawing
  EXPECT_TRUE(Backend.StatusTexts.empty());
  EXPECT_EQ(SavedSetting(LineConfirmSaved), "1");
}

TEST_F(BrenvoltTest, SavedDrawingQuestionAnsweredNoEndsWithoutARun) {
  const std::string a = Drawing("a.jww", Row(1));
  WriteFile(Path("JWC_TEMP.TXT"), "file=" + a + "\r\n");
  Settings({{LineConfirmSaved, "1"}});
  Backend.FixedNow = vcl::TDateTime{2024, 5, 1, 9, 5, 3};
  Backend.Answers = {vcl::mrNo};
  Start({"/G"});
  ASSERT_EQ(Backend.MessageBoxes.size(), 2u);
  const auto& q = Backend.MessageBoxes[0];
  EXPECT_EQ(q.Type, vcl::TMsgDlgType::mtConfirmation);
  EXPECT_EQ(q.Buttons, vcl::mbYes | vcl::mbNo);
  vcl::TDateTime stamp;
  ASSERT_TRUE(vcl::FileAge(a, stamp));
  EXPECT_EQ(q.Msg, "上書き保存を行いましたか？\r\n　ファイル名：" + a + "\r\n　タイムスタンプ：" +
                       vcl::DateTimeToStr(stamp) + "\r\n　現在の日時 ：2024/05/01 9:05:03");
  EXPECT_EQ(Backend.MessageBoxes[1].Msg, "実行を中止しました。");
  EXPECT_EQ(Backend.MessageBoxes[1].Type, vcl::TMsgDlgType::mtInformation);
  EXPECT_TRUE(Jww().size() == 1 && Jww()[0] == "a.jww");
  EXPECT_TRUE(Backend.StatusTexts.empty());
  EXPECT_TRUE(Backend.FormsShown.empty());  // closed inside start-up, never shown
  EXPECT_EQ(ReadLines(SettingsPath()).size(), 17u);

  Backend.MessageBoxes.clear();
  Backend.Answers = {vcl::mrYes};
  Start({"/G"});
  EXPECT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)");
}

TEST_F(BrenvoltTest, DropsStartRunsAndTheWindowStaysOpen) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string b = Input(Drawing("B.JWW", Row(1)));
  WriteFile(Path("c.txt"), "x");
  Backend.QueueDrop({a, Path("c.txt"), b});
  Backend.QueueEvent([&] { EXPECT_TRUE(vcl::Application().MainForm()->Showing()); });
  Start({});
  EXPECT_EQ(Jww(), (std::vector<std::string>{"0_B.jww", "0_a.jww"}));
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(2)");
  EXPECT_EQ(Backend.FinishedDrops.size(), 1u);
  EXPECT_EQ(Backend.FormsShown.size(), 1u);
}

TEST_F(BrenvoltTest, DropDuringARunIsReleasedAndIgnored) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string b = Input(Drawing("b.jww", Row(1)));
  const std::string c = Input(Drawing("c.jww", Row(1)));
  Backend.QueueDrop({a, b});
  Backend.QueueDrop({c});  // delivered while a's run processes messages
  Start({});
  EXPECT_EQ(Jww(), (std::vector<std::string>{"0_a.jww", "0_b.jww"}));
  EXPECT_EQ(Backend.StatusTexts,
            (std::vector<std::string>{"変換中(1/2) " + a, "変換中(2/2) " + b, "変換完了(2)"}));
  EXPECT_EQ(Backend.FinishedDrops.size(), 2u);
}

TEST_F(BrenvoltTest, CloseDuringARunStopsItAndASecondCloseEnds) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string b = Input(Drawing("b.jww", Row(1)));
  Backend.CloseWhenIdle = false;
  Backend.QueueDrop({a, b});
  Backend.QueuePress(vcl::VK_ESCAPE);  // Button2, the cancel button, during the run
  Backend.QueueEvent([&] {
    EXPECT_TRUE(vcl::Application().MainForm()->Showing());
    Backend.QueuePress(vcl::VK_RETURN);  // Button2 again, after the run: it closes
  });
  Start({});
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
  EXPECT_EQ(Backend.StatusTexts.back(), "変換を中断しました(ESC)");
  EXPECT_EQ(Backend.FormsClosed.size(), 1u);
  EXPECT_FALSE(Backend.LeftOpen);
}

TEST_F(BrenvoltTest, EscBeforeTheSecondDrawingStopsTheRun) {
  const std::string a = Input(Drawing("a.jww", Row(1)));
  const std::string b = Input(Drawing("b.jww", Row(1)));
  Backend.QueueEvent([&] { Backend.SetKeyDown(vcl::VK_ESCAPE, true); });
  Start({a, b});
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
  EXPECT_EQ(Backend.StatusTexts, (std::vector<std::string>{"変換中(1/2) " + a, "変換を中断しました(ESC)"}));
}

// Esc pressed once the run has looked for it before the drawing began; the
// drawing is asked about every 100 units of work.
class TEscDuringTheDrawing : public vcl::TTestBackend {
 public:
  bool KeyDown(int VirtualKey) override {
    if (VirtualKey != vcl::VK_ESCAPE) return false;
    if (++Asked == 1) static_cast<TForm1&>(*vcl::Application().MainForm()).Drawing->Context.AbortPollInterval = 100;
    return Asked > 1;
  }
  int Asked = 0;
};

TEST_F(BrenvoltTest, EscDuringALongDrawingStopsItPartWay) {
  const std::string a = Input(Drawing("a.jww", Row(2, 300)));
  const std::string b = Input(Drawing("b.jww", Row(1)));
  TEscDuringTheDrawing esc;
  esc.ExePath = Backend.ExePath;
  esc.Args = {a, b};
  {
    vcl::TScopedBackend scope(esc);
    vcl::Application().Initialize();
    BrenvoltMain();
  }
  EXPECT_TRUE(Jww().empty());
  EXPECT_EQ(esc.StatusTexts, (std::vector<std::string>{"変換中(1/2) " + a, "変換を中断しました(ESC)"}));
}

// Esc pressed from the given question on.
class TEscFromQuestion : public vcl::TTestBackend {
 public:
  explicit TEscFromQuestion(int First) : First(First) {}
  bool KeyDown(int VirtualKey) override { return VirtualKey == vcl::VK_ESCAPE && ++Asked >= First; }
  int First;
  int Asked = 0;
};

TEST_F(BrenvoltTest, EscBetweenTheOutputsOfADrawingStopsBeforeTheNext) {
  const std::string a = Input(Drawing("a.jww", Row(3)));
  // Asked before the drawing, before its first output, then before the second
  // (a drawing this small is never asked about while it is read).
  TEscFromQuestion esc(3);
  esc.ExePath = Backend.ExePath;
  esc.Args = {a};
  {
    vcl::TScopedBackend scope(esc);
    vcl::Application().Initialize();
    BrenvoltMain();
  }
  EXPECT_EQ(Jww(), (std::vector<std::string>{"0_a.jww"}));
  EXPECT_EQ(esc.StatusTexts.back(), "変換を中断しました(ESC)");
}

TEST_F(BrenvoltTest, NamesFramesAndNumbers) {
  std::vector<TFrameSpec> frames = Row(2);
  frames[0].Names = {"A", "B"};
  const std::string plan = Input(Drawing("plan.jww", frames));
  Settings({{LineNameScheme, "3"}, {LineStartNumber, "5"}});
  Start({plan});
  EXPECT_EQ(Jww(), (std::vector<std::string>{"5-1_plan_A.jww", "5-2_plan_B.jww", "6_plan.jww"}));

  // Zero fill: 9 frames from 1 give 01 to 09; the numbers restart per drawing.
  std::filesystem::remove_all(Native(Dir));
  MakeFolder("");
  Inputs.clear();
  const std::string p9 = Input(Drawing("p.jww", Row(9)));
  const std::string q = Input(Drawing("q.jww", Row(1)));
  Settings({{LineZeroPad, "1"}, {LineStartNumber, "1"}, {LineSeparator, ""}});
  Start({p9, q});
  std::vector<std::string> expected;
  for (int i = 1; i <= 9; ++i) expected.push_back("0" + std::to_string(i) + "p.jww");
  expected.push_back("1q.jww");
  EXPECT_EQ(Jww(), expected);
}

TEST_F(BrenvoltTest, OutputFolderRules) {
  struct Case {
    const char* What;
    TSettingsLines Lines;
    bool DesktopKnown;
    const char* Expected;  // the folder the output lands in
  };
  const Case cases[] = {
      {"desktop", {{LineSaveToDesktop, "1"}, {LineSaveToSourceFolder, "0"}}, true, "desk/"},
      {"desktop not found", {{LineSaveToDesktop, "1"}, {LineSaveToSourceFolder, "0"}}, false, "src/"},
      {"documents", {{LineSaveToDocuments, "1"}, {LineSaveToSourceFolder, "0"}}, true, "docs/"},
      {"source folder", {}, true, "src/"},
      {"given folder",
       {{LineSaveToSourceFolder, "0"}, {LineSaveToFolder, "1"}, {LineSaveFolder, "@out"}},
       true,
       "out/"},
      {"given folder missing",
       {{LineSaveToSourceFolder, "0"}, {LineSaveToFolder, "1"}, {LineSaveFolder, "@none"}},
       true,
       "src/"},
      {"no button selected", {{LineSaveToSourceFolder, "0"}, {LineSaveFolder, "@out"}}, true, "out/"},
  };
  for (const Case& c : cases) {
    for (const char* f : {"src", "desk", "docs", "out"}) {
      std::filesystem::remove_all(Native(Path(f)));
      MakeFolder(f);
    }
    const std::string src = Input(Drawing("src/s.jww", Row(1)));
    Backend.SpecialFolders.clear();
    if (c.DesktopKnown) {
      Backend.SpecialFolders[vcl::CSIDL_DESKTOPDIRECTORY] = Dir + "desk";
      Backend.SpecialFolders[vcl::CSIDL_PERSONAL] = Dir + "docs";
    }
    TSettingsLines lines = c.Lines;
    if (lines.count(LineSaveFolder)) lines[LineSaveFolder] = Dir + lines[LineSaveFolder].substr(1);
    Settings(lines);
    Start({src});
    EXPECT_EQ(Jww(c.Expected), std::vector<std::string>{"0_s.jww"}) << c.What;
  }
}

TEST_F(BrenvoltTest, EmptyFramesWithAndWithoutSkippingTheirNumbers) {
  std::vector<TFrameSpec> frames = Row(3);
  frames[1].Lines = 0;
  frames[1].Names = {"E"};  // a name text and the sides: nothing to write
  const std::string p = Input(Drawing("p.jww", frames));
  Start({p});
  EXPECT_EQ(Jww(), (std::vector<std::string>{"0_p.jww", "2_p.jww"}));

  for (const std::string& f : Jww()) std::filesystem::remove(Native(Path(f)));
  Settings({{LineDrawFFFrame, "1"}, {LineSkipEmptyNumbers, "1"}});  // the auxiliary frame alone writes nothing either
  Start({p});
  EXPECT_EQ(Jww(), (std::vector<std::string>{"0_p.jww", "1_p.jww"}));
}

TEST_F(BrenvoltTest, AuxiliaryFrameIsTheLastFourLinesOfEveryOutput) {
  std::vector<TFrameSpec> frames = Row(1);
  frames[0].Names = {"A【Ｌ】0"};  // a layer list the auxiliary lines (layer F) ignore
  const std::string p = Input(Drawing("p.jww", frames));
  Settings({{LineDrawFFFrame, "1"}, {LineMargin, "10"}});
  Start({p});
  ASSERT_EQ(Jww(), std::vector<std::string>{"0_p.jww"});
  jww::TJwwData out;
  ASSERT_TRUE(out.LoadFromFile(Path("0_p.jww")));
  ASSERT_EQ(out.LineCount, 5);  // the inner line, then the auxiliary frame
  EXPECT_EQ(out.Header.PaperSize, 3);
  const double ends[4][4] = {
      {-200, -138.5, 200, -138.5}, {200, -138.5, 200, 138.5}, {200, 138.5, -200, 138.5}, {-200, 138.5, -200, -138.5}};
  for (int i = 0; i < 4; ++i) {
    const jww::TEntJwwLine& l = out.Lines[out.EntityOrder[i + 1].Index];
    EXPECT_EQ(out.EntityOrder[i + 1].Kind, jww::kKindLine);
    EXPECT_EQ(l.Layer, 15);
    EXPECT_EQ(l.LayerGroup, 15);
    EXPECT_EQ(l.PenColor, 9);
    EXPECT_EQ(l.PenStyle, 1);
    EXPECT_EQ(l.PenWidth, 0);
    EXPECT_DOUBLE_EQ(l.StartX, ends[i][0]);
    EXPECT_DOUBLE_EQ(l.StartY, ends[i][1]);
    EXPECT_DOUBLE_EQ(l.EndX, ends[i][2]);
    EXPECT_DOUBLE_EQ(l.EndY, ends[i][3]);
  }
}

TEST_F(BrenvoltTest, OutputsHoldTheFramesEntitiesMovedToItsCentre) {
  std::vector<TFrameSpec> frames = Row(2);
  frames[1].Names = {"B"};
  const std::string p = Input(Drawing("p.jww", frames));
  Settings({{LineNameScheme, "5"}});
  Start({p});
  ASSERT_EQ(Jww(), (std::vector<std::string>{"B.jww", "p_0.jww"}));
  jww::TJwwData out;
  ASSERT_TRUE(out.LoadFromFile(Path("B.jww")));
  EXPECT_EQ(out.Header.Version, 600);
  ASSERT_EQ(out.LineCount, 1);
  EXPECT_EQ(out.TextCount, 0);
  EXPECT_DOUBLE_EQ(out.Lines[0].StartX, 430 + 10 - 640);
  EXPECT_DOUBLE_EQ(out.Lines[0].StartY, 10 - 148.5);
}

TEST_F(BrenvoltTest, PrintingStartsJwCadForEverySavedOutput) {
  std::vector<TFrameSpec> frames = Row(2);
  const std::string p = Input(Drawing("p.jww", frames));
  MakeFolder("0_p.jww");  // in the way: that save fails and is not printed
  Settings({{LinePrintAfter, "1"}});
  Start({p});
  ASSERT_EQ(Backend.ProgramStarts.size(), 1u);
  const auto& s = Backend.ProgramStarts[0];
  EXPECT_EQ(s.Verb, "OPEN");
  EXPECT_EQ(s.File, "\"C:\\JWW\\Jw_win.exe\"");
  EXPECT_EQ(s.Parameters, "/p \"" + Path("1_p.jww") + "\"");
  EXPECT_EQ(s.ShowCmd, 5);
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)　保存失敗:1");

  // Jw_cad works in its own folder: a drawing given relative to ours is
  // printed by its full path.
  MakeFolder("dw");
  Drawing("dw/plan.jww", Row(1));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Native(Dir));
  Backend.ProgramStarts.clear();
  Start({"dw/plan.jww"});
  std::filesystem::current_path(before);
  ASSERT_EQ(Backend.ProgramStarts.size(), 1u);
  EXPECT_EQ(Backend.ProgramStarts[0].Parameters, "/p \"" + Path("dw/0_plan.jww") + "\"");
}

TEST_F(BrenvoltTest, JwCadProgramPathFromTheRegistry) {
  const std::tuple<vcl::HKEY, std::string, std::string> key{vcl::HKEY_CLASSES_ROOT,
                                                            "Jwwin.Document\\shell\\open\\command", ""};
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "\"C:\\JWW\\Jw_win.exe\""},
      {"", "\"C:\\JWW\\Jw_win.exe\""},
      {"D:\\JW\\Jw_win.exe \"%1\"", "\"D:\\JW\\Jw_win.exe\""},
      {"D:\\JW\\Jw_win.exe", "\"D:\\JW\\Jw_win.exe\""},
      {"\"C:\\Program Files\\Jw_cad\\Jw_win.exe\" \"%1\"", "\"C:\\Program Files\\Jw_cad\\Jw_win.exe\""},
  };
  for (const auto& [value, expected] : cases) {
    Backend.RegistryValues.clear();
    if (value) Backend.RegistryValues[key] = value;
    vcl::Application().Initialize();
    TForm1 form;
    vcl::Application().CreateForm(form);
    vcl::Application().Run();
    EXPECT_EQ(form.JwExePath, expected) << (value ? value : "(none)");
  }
}

TEST_F(BrenvoltTest, OutputsNeverReplaceADrawingOfTheRun) {
  std::vector<TFrameSpec> frames = Row(2);
  frames[0].Names = {"A"};  // scheme 5 makes A.jww: the source itself
  frames[1].Names = {"b"};  // and b.jww: the other listed drawing
  const std::string a = Drawing("A.jww", frames);
  const std::string b = Drawing("b.jww", Row(1));
  const std::string aBytes = ReadFile(a), bBytes = ReadFile(b);
  Settings({{LineNameScheme, "5"}});
  Start({a, b});
  EXPECT_EQ(ReadFile(a), aBytes);
  EXPECT_EQ(ReadFile(b), bBytes);
  EXPECT_EQ(Jww(), (std::vector<std::string>{"A.jww", "b.jww", "b_0.jww"}));
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(2)　保存失敗:2");
  EXPECT_EQ(Backend.Problems, (std::vector<std::string>{a + "：保存失敗　変換する図面を上書きすることになります",
                                                        b + "：保存失敗　変換する図面を上書きすることになります"}));
}

TEST_F(BrenvoltTest, NameTextsThatMakeNoSafeFileNameAreRefused) {
  std::vector<TFrameSpec> frames = Row(4);
  frames[0].Names = {"CON"};
  frames[1].Names = {"lpt1"};
  frames[2].Names = {"a:b"};
  frames[3].Names = {"A\x81\x20z"};  // a lead byte without a valid second byte
  const std::string p = Input(Drawing("p.jww", frames));
  Settings({{LineNameScheme, "5"}});
  Start({p});
  EXPECT_TRUE(Jww().empty());
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)　保存失敗:4");
  // Each named with the rule that refused it.
  const std::string device = "：保存失敗　ファイル名が Windows の装置名（CON、PRN、AUX、NUL、COM1～9、LPT1～9）になります";
  EXPECT_EQ(Backend.Problems, (std::vector<std::string>{
                                  Path("CON.jww") + device, Path("lpt1.jww") + device,
                                  Path("a:b.jww") + "：保存失敗　ファイル名に「:」か制御文字が入ります",
                                  Path("A\x81\x20z.jww") + "：保存失敗　ファイル名が正しい Shift-JIS になりません"}));
}

TEST_F(BrenvoltTest, NameTextsThatNameNothingAndDrawingsWithoutFramesAreTold) {
  std::vector<TFrameSpec> frames = Row(1);
  frames[0].Names = {"a.b", "", "C"};
  const std::string p = Input(Drawing("p.jww", frames));
  const std::string none = Input(Drawing("none.jww", {}));
  Settings({{LineNameScheme, "5"}});  // the name alone
  Start({p, none});
  EXPECT_EQ(Jww(), std::vector<std::string>{"C.jww"});
  // No failure: the window's status says it after the count, the console
  // names each.
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(2)　用紙枠なし:1");
  EXPECT_EQ(Backend.Problems,
            (std::vector<std::string>{
                p + " の「【名】a.b」：ファイル名に使えない文字（, . \\ / [ ] | ' \" + * < > ? ~ と空白）があるため、"
                    "名前として使いません",
                p + " の「【名】」：名前が空のため、名前として使いません", none + "：用紙枠がありません"}));

  // After the failure notes, and in a run stopped as well.
  std::filesystem::remove(Native(Path("C.jww")));
  MakeFolder("C.jww");
  Start({p, none, none});
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(3)　保存失敗:1　用紙枠なし:2");
  Backend.QueueEvent([&] { Backend.SetKeyDown(vcl::VK_ESCAPE, true); });
  Start({none, p});
  EXPECT_EQ(Backend.StatusTexts.back(), "変換を中断しました(ESC)　用紙枠なし:1");
}

TEST_F(BrenvoltTest, ColonsAndControlBytesAreRefusedWhereverTheyComeFrom) {
  const struct {
    const char* What;
    const char* Source;
    TSettingsLines Lines;
  } cases[] = {
      {"source file name", "a:b.jww", {}},
      {"control byte in the source file name", "a\tb.jww", {{LineNameScheme, "1"}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(Native(Dir));
    MakeFolder("");
    Inputs.clear();
    std::vector<TFrameSpec> frames = Row(1);
    frames[0].Names = {"A"};
    const std::string p = Input(Drawing(c.Source, frames));
    Settings(c.Lines);
    Start({p});
    EXPECT_TRUE(Jww().empty()) << c.What;
    EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)　保存失敗:1") << c.What;
  }
}

// A separator is checked by the rules of the names it goes into where it
// comes in: typed into the window, it is refused and the text before it
// stays; read from the settings file, the default takes its place, said
// once, so that no run refuses or renames every output for its sake.
TEST_F(BrenvoltTest, ASeparatorNoFileNameCanHoldIsRefusedWhereItComesIn) {
  const std::string forbidden = "ファイル名に使えない文字（, . \\ / [ ] | ' \" + * < > ? ~ と空白）があるため";
  const std::string colon = "ファイル名に「:」や制御文字は使えないため";
  const struct {
    std::string Separator;
    std::string Refusal;  // "" when taken
  } cases[] = {
      {"a.b", forbidden}, {"a b", forbidden}, {"a:b", colon}, {"a\tb", colon}, {"\x01", colon},
      {"a\x81", "正しい Shift-JIS ではないため"},  // a lead byte alone
      {"－", ""},          {"", ""},
  };
  std::vector<TFrameSpec> frames = Row(1);
  const std::string p = Input(Drawing("p.jww", frames));
  for (const auto& c : cases) {
    // Typed: a refused text leaves the one before it, and the status says why.
    Settings({{LineSeparator, "-"}});
    Backend.Problems.clear();
    Backend.QueueEvent([&] {
      auto& form = static_cast<TForm1&>(*vcl::Application().MainForm());
      form.Edit2.UserSetText("=");
      form.Edit2.UserSetText(c.Separator);
      EXPECT_EQ(form.Edit2.Text(), c.Refusal.empty() ? c.Separator : "=") << c.Separator;
      if (!c.Refusal.empty()) {
        EXPECT_EQ(Backend.StatusTexts.back(),
                  "区切り文字「" + c.Separator + "」：" + c.Refusal + "、使えません。「=」のままです");
      }
    });
    Start({});
    EXPECT_EQ(SavedSetting(LineSeparator), c.Refusal.empty() ? c.Separator : "=") << c.Separator;
    EXPECT_TRUE(Backend.Problems.empty()) << c.Separator;

    // Read: the default, said once, and saved.
    Settings({{LineSeparator, c.Separator}});
    Backend.Problems.clear();
    Start({p});
    const std::string used = c.Refusal.empty() ? c.Separator : "_";
    EXPECT_EQ(Jww(), std::vector<std::string>{"0" + used + "p.jww"}) << c.Separator;
    EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)") << c.Separator;
    EXPECT_EQ(Backend.Problems,
              c.Refusal.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{SettingsPath() + "：区切り文字「" + c.Separator + "」：" +
                                                           c.Refusal + "、既定の「_」にします"})
        << c.Separator;
    EXPECT_EQ(SavedSetting(LineSeparator), used);
    std::filesystem::remove(Native(Path("0" + used + "p.jww")));
  }
}

// Windows opens the device for a name whose part before the first dot is a
// device's name followed by blanks, so such a source name makes no output.
TEST_F(BrenvoltTest, DeviceNamesWithBlanksBeforeTheirDotAreRefused) {
  const struct {
    const char* Source;
    std::vector<std::string> Written;
  } cases[] = {
      {"CON .a.jww", {}},
      {"nul  .b.jww", {}},
      {"CONX .a.jww", {"CONX .a_0.jww"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(Native(Dir));
    MakeFolder("");
    Inputs.clear();
    const std::string p = Input(Drawing(c.Source, Row(1)));
    Settings({{LineNameScheme, "1"}});
    Start({p});
    EXPECT_EQ(Jww(), c.Written) << c.Source;
    EXPECT_EQ(Backend.StatusTexts.back(), c.Written.empty() ? "変換完了(1)　保存失敗:1" : "変換完了(1)") << c.Source;
  }
}

TEST_F(BrenvoltTest, RefusedOutputsUseUpTheirNumbersLikeFailedSaves) {
  std::vector<TFrameSpec> frames = Row(3);
  frames[0].Names = {"a:b"};
  frames[1].Names = {"A\x81\x20z"};  // no Shift-JIS
  frames[2].Names = {"C"};
  const std::string p = Input(Drawing("p.jww", frames));
  Settings({{LineNameScheme, "6"}, {LineSkipEmptyNumbers, "1"}});  // SkipEmptyNumbers on
  Start({p});
  EXPECT_EQ(Jww(), std::vector<std::string>{"2_C.jww"});
}

TEST_F(BrenvoltTest, PartlyReadDrawingGivesNoOutputs) {
  const std::string whole = DrawingBytes(Row(2));
  const std::string cut = Input(Path("cut.jww"));
  ASSERT_TRUE(jwwtest::WriteFileBytes(cut, whole.substr(0, whole.size() - 40)));
  const std::string a = Input(Drawing("a.jww", Row(1)));
  Start({cut, a});
  EXPECT_EQ(Jww(), std::vector<std::string>{"0_a.jww"});
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(2)　読込失敗:1");
  EXPECT_EQ(Backend.Problems, std::vector<std::string>{cut + "：読込失敗　ファイルが途中で終わっています"});
}

TEST_F(BrenvoltTest, ImagesGoThroughAPrivateFolderNeverBesideTheProgram) {
  jww::TJwwData d;
  FillDrawing(d, Row(1));
  jwwtest::Add(d, jwwtest::MakeText(20, 100, "^@BM%temp%logo.bmp,100,100,0,1,0"));
  const std::string p = Input(Path("p.jww"));
  ASSERT_TRUE(jwwtest::WriteFileBytes(p, jwwtest::TJwwBuilder::Drawing(d, 700, {{"logo.bmp", "BM-image-bytes"}})));
  std::string folderDuringRun;
  Backend.QueueEvent([&] {
    folderDuringRun = static_cast<TForm1&>(*vcl::Application().MainForm()).Drawing->Context.BindImageFolder;
  });
  Start({p});
  EXPECT_NE(ReadFile(Path("0_p.jww")).find("BM-image-bytes"), std::string::npos);
  EXPECT_FALSE(Exists("logo.bmp"));
  ASSERT_FALSE(folderDuringRun.empty());
  EXPECT_NE(folderDuringRun, Dir);
  EXPECT_FALSE(vcl::DirectoryExists(folderDuringRun));  // removed at close
}

// A temporary folder whose name Shift-JIS cannot hold (a Windows account
// named José): the images go through a hidden folder of our own beside the
// outputs, removed afterwards, and still reach every output.
TEST_F(BrenvoltTest, ImagesSurviveATemporaryFolderThatCannotBeUsed) {
  const std::string tmp = Native(Dir) + "tmp_\xC3\xA9";
  std::filesystem::create_directory(tmp);
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  jww::TJwwData d;
  FillDrawing(d, Row(1));
  jwwtest::Add(d, jwwtest::MakeText(20, 100, "^@BM%temp%表紙.bmp,100,100,0,1,0"));
  const std::string p = Input(Path("p.jww"));
  ASSERT_TRUE(jwwtest::WriteFileBytes(p, jwwtest::TJwwBuilder::Drawing(d, 700, {{"表紙.bmp", "cover-bytes"}})));
  Start({p});
  if (before) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_NE(ReadFile(Path("0_p.jww")).find("cover-bytes"), std::string::npos);
  EXPECT_EQ(Backend.StatusTexts.back(), "変換完了(1)");
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Native(Dir))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"0_p.jww", "Brenvolt.dat", "p.jww", "tmp_\xC3\xA9"}));
}

TEST_F(BrenvoltTest, FolderChooser) {
  Backend.CloseWhenIdle = true;
  MakeFolder("out");
  vcl::Application().Initialize();
  TForm1 form;
  vcl::Application().CreateForm(form);
  Backend.SaveDialogResults = {Dir + "out/　", std::nullopt};
  Backend.QueueEvent([&] {
    form.Edit1.SetText(Dir + "nothing");
    form.Button1.Click();
    form.Button1.Click();  // cancelled: nothing changes
  });
  vcl::Application().Run();
  ASSERT_EQ(Backend.SaveDialogCalls.size(), 2u);
  EXPECT_EQ(Backend.SaveDialogCalls[0].InitialDir, Dir);  // the program folder
  EXPECT_EQ(Backend.SaveDialogCalls[0].FileName, "　");
  EXPECT_EQ(Backend.SaveDialogCalls[0].Title, "保存先フォルダを指定");
  EXPECT_EQ(Backend.SaveDialogCalls[1].InitialDir, Dir + "out/");
  EXPECT_EQ(form.Edit1.Text(), Dir + "out/");
  EXPECT_FALSE(form.RadioButton4.Checked());  // the buttons are not changed
}

}  // namespace
}  // namespace separator
