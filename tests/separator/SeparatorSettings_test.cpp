// Brenvolt's settings file: the defaults, short and damaged files, the clamps,
// and what a close writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "BrenvoltTesting.h"
#include "separator/SeparatorWindow.h"
#include "support/TestFiles.h"

namespace separator {
namespace {

class SeparatorSettings : public ProgramFolderTest {
 protected:
  /// The form after reading a settings file of these lines (each ended CR LF).
  void Load(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& l : Lines) text += l + "\r\n";
    WriteFile(SettingsPath(), text);
    Form.LoadSettings(SettingsPath());
  }
  int SelectedFolderButton() const {
    const vcl::TRadioButton* b[] = {&Form.RadioButton1, &Form.RadioButton2, &Form.RadioButton3,
                                    &Form.RadioButton4};
    int selected = 0;
    for (int i = 0; i < 4; ++i) {
      if (b[i]->Checked()) {
        EXPECT_EQ(selected, 0) << "two buttons selected";
        selected = i + 1;
      }
    }
    return selected;
  }
  TForm1 Form;
};

/// The line of the settings file's layout in Lines.
std::string& At(std::vector<std::string>& Lines, TSettingsLine Line) { return Lines.at(Line - 1); }

// Every option changed from its default.
const std::vector<std::string> kFull = {"10", "20", "0", "0", "0", "1", "/out/", "-", "3", "1",
                                        "7",  "1",  "1", "1", "2.5", "1", "1"};

TEST_F(SeparatorSettings, NoFileGivesTheDefaults) {
  Form.LoadSettings(SettingsPath());
  EXPECT_EQ(Form.Left, 192);
  EXPECT_EQ(Form.Top, 107);
  EXPECT_EQ(SelectedFolderButton(), 3);
  EXPECT_EQ(Form.Edit1.Text(), "");
  EXPECT_EQ(Form.Edit2.Text(), "_");
  EXPECT_EQ(Form.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(Form.RadioGroup2.ItemIndex(), 0);
  EXPECT_EQ(Form.RadioGroup1.ItemIndex(), 0);
  EXPECT_EQ(Form.Edit3.Text(), "0");
  EXPECT_EQ(Form.Edit4.Text(), "0");
  for (auto* c : {&Form.CheckBox1, &Form.CheckBox2, &Form.CheckBox3, &Form.CheckBox4}) EXPECT_FALSE(c->Checked());
}

TEST_F(SeparatorSettings, FullFileShowsEveryValue) {
  Load(kFull);
  EXPECT_EQ(Form.Left, 10);
  EXPECT_EQ(Form.Top, 20);
  EXPECT_EQ(SelectedFolderButton(), 4);
  EXPECT_EQ(Form.Edit1.Text(), "/out/");
  EXPECT_EQ(Form.Edit2.Text(), "-");
  EXPECT_EQ(Form.ComboBox1.ItemIndex(), 3);
  EXPECT_EQ(Form.RadioGroup2.ItemIndex(), 1);
  EXPECT_EQ(Form.Edit3.Text(), "7");
  EXPECT_EQ(Form.Edit4.Text(), "2.5");
  EXPECT_EQ(Form.RadioGroup1.ItemIndex(), 1);
  for (auto* c : {&Form.CheckBox1, &Form.CheckBox2, &Form.CheckBox3, &Form.CheckBox4}) EXPECT_TRUE(c->Checked());
}

// Read after a file that changed every option, as a window shown again reads
// it: the lines a file lacks give the defaults, not the values before.
TEST_F(SeparatorSettings, ShortFilesKeepTheDefaultsOfTheMissingGroups) {
  Load(kFull);
  Load(std::vector<std::string>(kFull.begin(), kFull.begin() + LineZeroPad));
  EXPECT_EQ(Form.ComboBox1.ItemIndex(), 3);
  EXPECT_EQ(Form.Edit3.Text(), "0");
  for (auto* c : {&Form.CheckBox1, &Form.CheckBox2, &Form.CheckBox3, &Form.CheckBox4}) EXPECT_FALSE(c->Checked());
  EXPECT_EQ(Form.Edit4.Text(), "0");
  EXPECT_EQ(Form.RadioGroup1.ItemIndex(), 0);
  EXPECT_FALSE(Form.ConfirmSaved);

  // Through DrawFFFrame's line: it is read, the two after it in its group
  // read as empty, the groups after keep their defaults.
  Load(kFull);
  Load(std::vector<std::string>(kFull.begin(), kFull.begin() + LineDrawFFFrame));
  EXPECT_EQ(Form.Edit3.Text(), "7");
  EXPECT_TRUE(Form.CheckBox1.Checked());
  EXPECT_TRUE(Form.CheckBox2.Checked());
  EXPECT_FALSE(Form.CheckBox3.Checked());
  EXPECT_EQ(Form.Edit4.Text(), "0");
  EXPECT_FALSE(Form.CheckBox4.Checked());
  EXPECT_EQ(Form.RadioGroup1.ItemIndex(), 0);

  // No file at all after one: every default again.
  Load(kFull);
  std::filesystem::remove(Native(SettingsPath()));
  Form.LoadSettings(SettingsPath());
  EXPECT_EQ(SelectedFolderButton(), 3);
  EXPECT_EQ(Form.Edit2.Text(), "_");
  EXPECT_FALSE(Form.CheckBox4.Checked());
  EXPECT_FALSE(Form.ConfirmSaved);
}

TEST_F(SeparatorSettings, EmptyFileReadsTenEmptyLines) {
  Load({});
  EXPECT_EQ(Form.Left, 0);
  EXPECT_EQ(Form.Top, 0);
  EXPECT_EQ(SelectedFolderButton(), 0);
  EXPECT_EQ(Form.Edit1.Text(), "");
  EXPECT_EQ(Form.Edit2.Text(), "");  // not "_"
  EXPECT_EQ(Form.Edit3.Text(), "0");
}

TEST_F(SeparatorSettings, ValuesAreClampedAndCut) {
  struct Case {
    TSettingsLine Line;
    std::string Text;
    const char* Control;
    std::string Shown;
  };
  const Case cases[] = {
      {LineNameScheme, "9", "ComboBox1", "6"},
      {LineNameScheme, "-2", "ComboBox1", "0"},
      {LineZeroPad, "-1", "RadioGroup2", "0"},
      {LineZeroPad, "4", "RadioGroup2", "1"},
      {LineStartNumber, "10000", "Edit3", "9999"},
      {LineStartNumber, "-5", "Edit3", "0"},
      {LineMargin, "-3", "Edit4", "0"},
      {LineMargin, "250", "Edit4", "100"},
      {LineMargin, "2,5", "Edit4", "0"},
      {LineMargin, "1e1", "Edit4", "10"},
      {LineNumberingDirection, "5", "RadioGroup1", "1"},
      {LineNumberingDirection, "-5", "RadioGroup1", "0"},
      {LineSeparator, "abcdefghij", "Edit2", "abcdefgh"},
      {LineSeparator, "abcdefgあ", "Edit2", "abcdefg"},  // the two-byte character would end at byte 9
      {LineSeparator, "a.b", "Edit2", "_"},              // no file name can hold it: the default
      {LineSeparator, "abcdefg:", "Edit2", "_"},         // so after the cut as well
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = kFull;
    At(lines, c.Line) = c.Text;
    Load(lines);
    std::string shown;
    const std::string control = c.Control;
    if (control == "ComboBox1") shown = std::to_string(Form.ComboBox1.ItemIndex());
    if (control == "RadioGroup2") shown = std::to_string(Form.RadioGroup2.ItemIndex());
    if (control == "RadioGroup1") shown = std::to_string(Form.RadioGroup1.ItemIndex());
    if (control == "Edit2") shown = Form.Edit2.Text();
    if (control == "Edit3") shown = Form.Edit3.Text();
    if (control == "Edit4") shown = Form.Edit4.Text();
    EXPECT_EQ(shown, c.Shown) << "line " << c.Line << " holding " << c.Text;
  }
}

TEST_F(SeparatorSettings, FolderButtonsAndBooleanTexts) {
  std::vector<std::string> lines = kFull;
  At(lines, LineSaveToDesktop) = "1";
  At(lines, LineSaveToDocuments) = "1";
  At(lines, LineSaveToSourceFolder) = "0";
  At(lines, LineSaveToFolder) = "0";
  Load(lines);
  EXPECT_EQ(SelectedFolderButton(), 2);  // the later of two wins

  for (const char* yes : {"TRUE", "on", "１", "○"}) {
    At(lines, LinePrintAfter) = yes;
    Load(lines);
    EXPECT_TRUE(Form.CheckBox1.Checked()) << yes;
  }
  At(lines, LinePrintAfter) = "YES";
  Load(lines);
  EXPECT_FALSE(Form.CheckBox1.Checked());
}

TEST_F(SeparatorSettings, CloseWritesTheControlsAsSeventeenLines) {
  Backend.Args = {};
  Form.OnShow = [this](vcl::TObject* s) {
    Form.FormShow(s);
    Form.RadioButton4.SetChecked(true);
    Form.Edit1.SetText("/out/");
    Form.Edit2.SetText("a b");  // a blank: emptied at close
    Form.Edit3.SetText("3");
    Form.Edit4.SetText("2.50");
    Form.ComboBox1.SetItemIndex(5);
    Form.RadioGroup1.SetItemIndex(1);
    Form.CheckBox4.SetChecked(true);
    Form.MoveTo(-20, 30);
  };
  vcl::Application().CreateForm(Form);
  vcl::Application().Run();
  const std::vector<std::string> expected = {"-20", "30", "0", "0", "0", "1", "/out/", "", "5",
                                             "0",   "3",  "0", "0", "0", "2.5", "1", "1"};
  EXPECT_EQ(ReadLines(SettingsPath()), expected);  // and line 17 is the last, with its CR LF
  EXPECT_EQ(Form.Edit2.Text(), "");
  EXPECT_EQ(Form.Edit4.Text(), "2.50");  // the close does not rewrite the edits
}

TEST_F(SeparatorSettings, ClampedValuesAreWrittenAtClose) {
  Form.OnShow = [this](vcl::TObject* s) {
    Form.FormShow(s);
    Form.Edit3.SetText("-5");
    Form.Edit4.SetText("250");
  };
  vcl::Application().CreateForm(Form);
  vcl::Application().Run();
  std::vector<std::string> lines = ReadLines(SettingsPath());
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(At(lines, LineStartNumber), "0");
  EXPECT_EQ(At(lines, LineMargin), "100");
  EXPECT_EQ(At(lines, LineSeparator), "_");
}

TEST_F(SeparatorSettings, AFailedWriteKeepsTheOldFileAndAnUnwritableOneStays) {
  WriteFile(SettingsPath(), "1\r\n");
  {
    jwwtest::TFileSizeLimit full(20);  // the disk fills after 20 bytes
    EXPECT_FALSE(Form.SaveSettings(SettingsPath()));
  }
  EXPECT_EQ(ReadFile(SettingsPath()), "1\r\n");

  // Something that cannot be opened for writing is not ours to delete.
  std::filesystem::remove(Native(SettingsPath()));
  ASSERT_EQ(mkfifo(Native(SettingsPath()).c_str(), 0600), 0);
  Form.SaveSettings(SettingsPath());
  EXPECT_TRUE(std::filesystem::is_fifo(Native(SettingsPath())));
}

}  // namespace
}  // namespace separator
