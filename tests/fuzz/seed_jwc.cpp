// Writes a seed corpus for fuzz_jwc into the folder given: files as Jw_cad
// writes "JWC_TEMP.TXT" and as the frame tool writes it back. Shift-JIS text
// is spelled in bytes, since this build keeps literals in UTF-8.
#include <cstdio>
#include <string>

namespace {

// <ＭＳ ゴシック>, 【名】 and 図面.
#define MS_GOTHIC "<\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e>"
#define NAME_MARK "\x81\x79\x96\xbc\x81\x7a"
#define ZUMEN "\x90\x7d\x96\xca"

const char* const Seeds[] = {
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
    "lg0\r\nly0\r\nlc9\r\nlt19\r\nlw200\r\n"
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
    "bz\r\nlg0\r\nly0\r\nlc9\r\nlt19\r\nlw200\r\n0 0 296 0\r\n296 0 296 209\r\n"
    "cn\"$" MS_GOTHIC "\r\ncn0 105 99 0 9\r\ncc8\r\nch 840 593 1 0 \"1\r\ncn3\r\n",
    "hq\r\n",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  int n = 0;
  for (const char* seed : Seeds) {
    const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 1;
    std::fputs(seed, f);
    if (std::fclose(f) != 0) return 1;
  }
  return 0;
}
