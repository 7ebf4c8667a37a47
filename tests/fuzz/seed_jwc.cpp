// Writes a seed corpus for fuzz_jwc into the folder given: files as Jw_cad
// writes "JWC_TEMP.TXT" and as the frame tool writes it back, small ones and
// large ones (up to a few hundred KB) with every keyword, all layer groups
// and layers, thousands of elements of every kind and long texts. Shift-JIS
// text is spelled in bytes, since this build keeps literals in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "support/ExchangeText.h"

namespace {

// <ＭＳ ゴシック>, 【名】 and 図面.
#define MS_GOTHIC "<\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e>"
#define NAME_MARK "\x81\x79\x96\xbc\x81\x7a"
#define ZUMEN "\x90\x7d\x96\xca"

const std::string Seeds[] = {
    // State of a drawing with a selection.
    "hq\r\n"
    "file=C:\\jww\\" ZUMEN
    " 1.jww\r\n"
    "hk 0\r\n"
    "hs 1 100 50 50 60 1 1 1 1 50 50 1 50 50 50 1\r\n"
    "hzs 1189 841\r\n"
    "hcw 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hch 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hcd 0 0 0 0 0 0 0 0 0 0\r\n"
    "hcc 1 1 1 1 1 1 1 1 1 1\r\n"
    "hn -426.361037254366 -351.966948941264 338.029167859708 283.230545449305\r\n"
    "lg0 2\r\nlgnGround\r\nly0 2\r\nly1 1\r\nlyn" ZUMEN
    "\r\n"
    "lg1\r\nly4\r\nlc3\r\nlt1\r\nlw0\r\ncn3\r\ncn\"$" MS_GOTHIC
    "\r\ncc0\r\n"
    "hp1 10 20\r\nhp2ln 30 40\r\nhp3- 0 0\r\nhp4ci 1 1\r\nhp5ch 2 2\r\n"
    "#\r\n"
    "0 0 100 0\r\n"
    "ci 75.3373227219136 115.997758790544 100 180 270 1 180\r\n"
    "ci 0 0 50\r\n"
    "ch 10 20 1 0 \"" NAME_MARK ZUMEN "\r\n",
    // A frame and its name, with a dimension and a polyline.
    "lg0\r\nly0\r\n" + jwwtest::FrameAttributeText() +
    "-210 -148.5 210 -148.5\r\n210 -148.5 210 148.5\r\n210 148.5 -210 148.5\r\n"
    "-210 148.5 -210 -148.5\r\n"
    "cn0 5 5 0 9\r\ncc8\r\nch -209 -147.5 1 0 \"" NAME_MARK
    "a\r\n"
    "msg\r\n0 0 100 0\r\ncs 50 2 1 0 \"100\r\n"
    "pl\r\n0 0 1 0\r\n1 0 1 1\r\n#\r\n",
    // Solids, points, blocks, groups and flags.
    "hhp12ln\r\nz1\r\nz3\r\nlc10 5\r\n"
    "sl 0 0 5 5\r\nsl 0 0 0 0 5 5\r\nsl 0 0 1 0 1 1 0 0\r\nsl 0 0 1 0 1 1 0 1\r\n"
    "sc 1 2 3 4 5 6 7 8\r\nse 1 2 3 4 5 6 7 8\r\nso 1 2 3 4 5 6 7 8\r\nsg 1 2 3 4 5 6 7 8\r\n"
    "pn2\r\npt 1 2\r\npt 1 2 0.5 45 1\r\nBL 10 20 \"Door A\r\n"
    "cv 0 0 0 1 word\r\nc2 0 0 1 1 \"x\"\r\n\x1a\r\n",
    // The frame tool's own output.
    "bz\r\nlg0\r\nly0\r\n" + jwwtest::FrameAttributeText() + "0 0 296 0\r\n296 0 296 209\r\n"
    "cn\"$" MS_GOTHIC "\r\ncn0 105 99 0 9\r\ncc8\r\nch 840 593 1 0 \"1\r\ncn3\r\n",
    "hq\r\n",
};

// A number as Jw_cad writes it.
std::string Num(double V) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", V);
  return buf;
}

// A state line of Jw_cad: the keyword and Count numbers.
std::string Values(const char* Keyword, int Count, double First, double Step) {
  std::string s = Keyword;
  for (int i = 0; i < Count; ++i) s += " " + Num(First + Step * i);
  return s;
}

// Numbers in the forms that need care: exponents, malformed text, beyond
// the range of a double, and the largest double, whose shortest form does
// not read back.
const char* const kOddNumbers[] = {"1E-5", "1.5E20", "-0.0000001", "12abc", "+5",
                                   ".5",   "5.",     "$1F",        "1e400", "1.7976931348623157e308"};
const char* const kTextKeys[] = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"};

// What Jw_cad writes before the elements: the file name (with blanks and a
// long folder), the drawing state, every layer group and layer with its
// state and name, the attributes, and indicated points with every marker.
void State(std::vector<std::string>& L) {
  L.push_back("hq");
  L.push_back("file=C:\\jww\\" + std::string(300, 'f') + "\\" ZUMEN " 1.jww");
  L.push_back("hk 2");
  L.push_back(Values("hs", 16, 1, 3.5));
  L.push_back("hzs 1189 841");
  for (const char* k : {"hcw", "hch", "hcd"}) L.push_back(Values(k, 10, 2, 0.5));
  L.push_back(Values("hcc", 10, 1, 1));
  L.push_back("hn -426.361037254366 -351.966948941264 338.029167859708 283.230545449305");
  L.push_back("bz");
  const char* hex = "0123456789abcdefABCDEF";
  for (int g = 0; g < 16; ++g) {
    L.push_back(std::string("lg") + hex[g < 10 || g % 2 ? g : g + 6] + " " + std::to_string(g % 3));
    L.push_back("lgn" + (g == 3 ? std::string(300, 'G') : "Group " ZUMEN + std::to_string(g)));
    for (int l = 0; l < 16; ++l) {
      L.push_back(std::string("ly") + hex[l] + " " + std::to_string((g + l) % 3));
      L.push_back("lyn" + (l == 5 ? "\x95\x5c\x83\x5c" : "Layer " + std::to_string(g * 16 + l)));
    }
  }
  L.push_back("lgZ");
  L.push_back("ly");
  L.push_back("lc10 5");
  L.push_back(std::string(jwwtest::FrameColorLine) + " 5");
  L.push_back(jwwtest::FrameLineTypeLine);
  L.push_back(jwwtest::FrameWidthLine);
  L.push_back("cn$" MS_GOTHIC);
  L.push_back("cn\"$" MS_GOTHIC);
  L.push_back("cn0 5 5 0.5 9");
  L.push_back("cn3");
  L.push_back("cc12");
  L.push_back("pn2");
  const char* marks[] = {"", "-", "ln", "ci", "ch", "-ln", "lnci"};
  for (int n = 0; n <= 100; ++n)
    L.push_back("hp" + std::to_string(n) + marks[n % 7] + " " + Num(n * 10.5) + " " + Num(-n * 3.25));
  L.push_back("hp7 1");
  L.push_back("hpx 1 2");
  for (const char* g : {"hhp12ln", "hhp3", "hhp45ci", "hhpch", "hhp7ch8"}) L.push_back(g);
}

// One group of element lines, K choosing the kind and its attributes.
void Element(std::vector<std::string>& L, int K) {
  const double x = (K % 97) * 4.25, y = (K % 89) * -3.5;
  const std::string xy = Num(x) + " " + Num(y);
  const std::string far = Num(x + 1 + K % 40) + " " + Num(y + K % 30);
  if (K % 9 == 0) {  // attributes, a choosing them
    const int a = K / 9;
    static const char* const colors[] = {"1", "2", "5", "9", "10 7", "10", "101", "150", "356", "500", "0", "-1"};
    static const char* const types[] = {"1", "2", "9", "11", "19", "0", "31", "62", "70", "-1"};
    static const char* const widths[] = {"0", "1", "50", "200", "30000", "30001", "-5"};
    const char* hex = "0123456789ABCDEF";
    L.push_back(std::string("lg") + hex[a % 16]);
    L.push_back(std::string("ly") + hex[(a / 16) % 16]);
    L.push_back(std::string("lc") + colors[a % 12]);
    L.push_back(std::string("lt") + types[a % 10]);
    L.push_back(std::string("lw") + widths[a % 7]);
    const int kind = a % 13 - 1;
    L.push_back("cn" + std::to_string(kind) + (kind == 0 ? " 3 3 0 2" : ""));
    L.push_back("cc" + std::to_string(a % 10));
    if (a % 3 == 0) L.push_back("cn$Arial " + std::to_string(a));
    if (a % 7 == 0) L.push_back("cn$" + std::string(300, 'F'));
    L.push_back("pn" + std::to_string(a % 12));
    if (a % 5 == 0) L.push_back("hhp" + std::to_string(a % 100));
  }
  if (K % 7 == 0) L.push_back("z" + std::to_string(1 + K % 5));
  const int j = K / 16;  // the variant within a kind
  switch (K % 16) {
    case 0:
      L.push_back("pl");
      for (int i = 0; i < 3 + K % 4; ++i)
        L.push_back(Num(x + i) + " " + Num(y) + " " + Num(x + i + 1) + " " + Num(y + 1));
      L.push_back(K % 32 == 0 ? "#" : "lc3");
      break;
    case 1:
      L.push_back("msg");
      if (K % 3 != 0) L.push_back(xy + " " + far);
      L.push_back("cs " + xy + " 1 0 \"" + std::to_string(K % 1000));
      break;
    case 2:
      L.push_back("ci " + xy + " " + Num(1 + K % 9));
      break;
    case 3:
      L.push_back("ci " + xy + " 5 0 180 " + Num(K % 3 * 0.5) + " 1 30");
      break;
    case 4:
    case 5: {
      const std::string key = kTextKeys[j % 10];
      std::string text;
      switch (j % 6) {
        case 0:
          text = "\"" NAME_MARK ZUMEN + std::to_string(K);
          break;
        case 1:
          text = "\"two words  and\tmore " + std::to_string(K);
          break;
        case 2:
          text = "unquoted words";
          break;
        case 3:
          text = "\"" + std::string(300, static_cast<char>('a' + K % 26)) + "\x82\xa0";
          break;
        case 4:
          text = "\"lead byte last\x82";
          break;
        default:
          text = "\"=\" \x95\x5c";
          break;
      }
      L.push_back(key + " " + xy + " " + (K % 11 == 0 ? "0 0" : "1 0.5") + " " + text);
      break;
    }
    case 6:
      L.push_back("pt " + xy);
      break;
    case 7:
      L.push_back("pt " + xy + " 0.5 45 " + std::to_string(K % 3));
      break;
    case 8:
      L.push_back("BL " + xy + " \"Door " + std::to_string(K % 50));
      break;
    case 9: {
      // Solids of two, three and four points, every case of coinciding
      // corners.
      static const char* const solids[] = {"sl 0 0 5 5",         "sl 0 0 0 0 5 5",     "sl 0 0 5 5 5 5",
                                           "sl 0 0 1 0 1 1",     "sl 0 0 0 0 0 0 5 5", "sl 0 0 1 1 1 1 1 1",
                                           "sl 0 0 0 0 5 5 5 5", "sl 0 0 1 0 1 1 0 0", "sl 0 0 1 0 0 0 2 2",
                                           "sl 0 0 0 0 1 1 2 0", "sl 0 0 1 0 1 1 0 1", "sl 0 0 1e-11 0 1 1 0 1",
                                           "sl 0 0 1 0 1 1 1 0", "sl 0 0 1 0 1 0 0 1"};
      L.push_back(solids[j % 14]);
      break;
    }
    case 10:
      L.push_back(std::string(j % 2 ? "sc " : "se ") + xy + " 1 2 3 4 5 " + std::to_string(K % 4));
      break;
    case 11:
      L.push_back(std::string(j % 2 ? "so " : "sg ") + xy + " 1 2 3 4 5 6");
      break;
    case 12: {  // lines that no row takes, and numbers in odd forms
      const std::string odd = kOddNumbers[(j / 5) % 10];
      switch (j % 5) {
        case 0:
          L.push_back(xy + " " + far + " ");
          break;  // five tokens
        case 1:
          L.push_back("pt 1 2 3");
          break;  // four tokens: a line
        case 2:
          L.push_back(odd + " " + odd + " 1 " + odd);
          break;
        case 3: {
          std::string many = "ch";
          for (int i = 0; i < 40; ++i) many += " " + std::to_string(i);
          L.push_back(many);
          break;
        }
        default:
          L.push_back("unknown " + xy);
          break;
      }
      break;
    }
    default:
      L.push_back(xy + " " + far);
      break;
  }
}

// A whole file of Elements element groups; Ends chooses the line ends: CR
// LF, LF alone, or now and then a CR alone.
std::string RichExchange(int Elements, int Ends) {
  std::vector<std::string> lines;
  State(lines);
  for (int k = 0; k < Elements; ++k) Element(lines, k);
  lines.push_back("ch 0 0 1 0 \"" + std::string(20000, 'w'));
  lines.push_back("");
  lines.push_back("   \t ");
  lines.push_back("\"");
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i];
    out += Ends == 0 ? "\r\n" : Ends == 1 ? "\n" : i % 50 == 7 ? "\r" : "\r\n";
  }
  return out +
         "\x1a"
         "0 0 1 1\r\n";
}

// Lines in the rarer forms, one group a line of this table.
const char* const kOddLines =
    // A text kind beyond the table after a first one in it.
    "cn5\r\ncn12\r\nch 9 9 1 0 \"kind beyond\r\n"
    // Empty and blank-led numbers; integers with signs, hexadecimal (also
    // malformed) and beyond 32 bits; exponents without digits.
    "0 0 1 \"\r\nhk \"  5\r\nlc$G\r\nlc$-1\r\nlcx!\r\nlc+5\r\nlc-3\r\nlc$A\r\nlcx1F\r\nlc0x1F\r\nlc0X0a\r\n"
    "lw99999999999\r\nlw2147483648\r\nlw-2147483648\r\nlt 7\r\n"
    "1e 2E+3 -1.5e-3 +.5\r\n  12  -0  1.  -.5\r\n1e+ 1e- 0.5e5x 9\r\n"
    // A free text kind with fewer values, then with one value changed at a
    // time; base point and font in their shortest forms.
    "cc\r\ncn0 1 2\r\ncn0 1 2 3 4\r\nch 0 0 1 0 \"a\r\ncn0 1 2 4 4\r\nch 1 0 1 0 \"b\r\ncn0 1 5 4 4\r\n"
    "ch 2 0 1 0 \"c\r\ncn0 6 5 4 4\r\nch 3 0 1 0 \"d\r\ncn0 6 5 4 5\r\nch 4 0 1 0 \"e\r\n"
    "cn$<>\r\nch 5 0 1 0 \"f\r\ncn$\r\n"
    // Elements that are written as nothing: blank text, no direction, no
    // length.
    "ch 0 0 1 0 \"   \x81\x40\t\r\nch 0 0 0 0 \"zero\r\n0 0 0 0\r\n0 0 1e-9 1e-9\r\n"
    // Four-point solids whose fourth corner meets the second or third.
    "sl 0 0 1 0 1 1 1 0\r\nsl 0 0 1 0 1 1 1 1\r\nsl 0 0 0 0 1 1 1 1\r\n"
    // Bytes that no character begins with.
    "ch 0 0 1 0 \"\xfe\xff\xfd\x80\r\n\xfe\xff 0 0 1 1\r\nlg\xff\r\nly\x82\r\n";

// A CR as the last byte of the reader's first block of 64 KB, its LF
// beginning the next; then a CR whose LF comes only a block later.
std::string BlockEnds() {
  const std::string first = "ch 0 0 1 0 \"" + std::string(65536 - 13, 'w');
  return first + "\r\n0 0 2 2\r" + std::string(70000, 'y') + "\n0 0 3 3\r\n";
}

bool WriteSeed(const std::string& Folder, int N, const std::string& Bytes) {
  const std::string path = Folder + "/seed" + std::to_string(N);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  int n = 0;
  bool ok = true;
  for (const std::string& seed : Seeds) ok &= WriteSeed(argv[1], n++, seed);
  ok &= WriteSeed(argv[1], n++, RichExchange(8000, 0));
  ok &= WriteSeed(argv[1], n++, RichExchange(2000, 1));
  ok &= WriteSeed(argv[1], n++, RichExchange(300, 2));
  ok &= WriteSeed(argv[1], n++, kOddLines);
  ok &= WriteSeed(argv[1], n++, BlockEnds());
  return ok ? 0 : 1;
}
