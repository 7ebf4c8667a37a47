// Constants of the JWW file format shared by its reader and writer, and the
// record bodies of the seven entity kinds and of a block definition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "jww/Records.h"

namespace jww {

class TBinaryReader;
class TBinaryWriter;

// Format versions from which a layout holds.
inline constexpr int32_t kMinReadVersion = 220;
/// The sky-map pair of header block 12 and the eight zoom slots. Versions 231
/// to 299 keep the version-230 form of both, reading and writing.
inline constexpr int32_t kSkyMapVersion = 300;
inline constexpr int32_t kEightZoomsVersion = 300;
/// The entity base carries PenWidth.
inline constexpr int32_t kPenWidthVersion = 351;
/// Extended colours and line types in the header, the SXF part of dimensions.
inline constexpr int32_t kSxfVersion = 420;
/// The embedded image section after the block definitions.
inline constexpr int32_t kImageVersion = 700;

/// Jw_cad reads a two-byte archive length of 0xFFFE or 0xFFFF as a marker of
/// a wider form, so no longer string is written.
inline constexpr size_t kMaxArchiveStringLength = 65533;
/// The two-byte length that marks a UTF-16 archive string: its own length
/// follows in the one-byte or longer form.
inline constexpr uint16_t kUnicodeStringMark = 0xFFFE;
/// The longest class name a new-class record may carry.
inline constexpr uint16_t kMaxClassNameLength = 2048;

inline constexpr uint16_t kNewClassTag = 0xFFFF;
inline constexpr uint16_t kClassRefTag = 0x8000;
inline constexpr uint16_t kBigClassRefTag = 0x7FFF;
inline constexpr uint32_t kBigClassRefFlag = 0x80000000u;

/// The block-insert tree stops growing at this many nodes, and stops
/// expanding once its cycle tests have walked this many ancestors: nesting
/// with fan-out grows the tree exponentially, and a damaged file must still
/// load in bounded time and memory. The definitions' Used flags do not depend
/// on these limits.
inline constexpr size_t kMaxBlockTreeNodes = 200000;
inline constexpr uint64_t kMaxBlockTreeAncestorSteps = 20000000;

/// Image files are copied in blocks of this size.
inline constexpr size_t kImageCopyBlock = 2048;

/// Class names of the entity kinds 1..7 at index kind - 1.
inline constexpr std::string_view kEntityClassNames[7] = {
    "CDataSen", "CDataEnko", "CDataTen", "CDataMoji", "CDataSunpou", "CDataSolid", "CDataBlock"};
inline constexpr std::string_view kBlockDefClassName = "CDataList";

/// Bytes of the entity base in a file of that version.
inline constexpr size_t BaseSize(int32_t Version) { return Version >= kPenWidthVersion ? 15 : 13; }

// Record bodies, after the class tag. Reading takes the form of the file's
// Version; writing the form of the target. Texts are read cleaned and cut to
// their 255-byte fields; on writing the caller passes FontName and Text as
// they are to be written.

void ReadLineRecord(TBinaryReader& R, int32_t Version, TEntJwwLine& E);
void ReadArcRecord(TBinaryReader& R, int32_t Version, TEntJwwArc& E);
/// A point without its extra fields gets Scale 1.0 at the top level
/// (AbsentScale 1) and 0.0 inside a block definition.
void ReadPointRecord(TBinaryReader& R, int32_t Version, TEntJwwPoint& E, double AbsentScale);
void ReadTextRecord(TBinaryReader& R, int32_t Version, TEntJwwText& E);
void ReadDimensionRecord(TBinaryReader& R, int32_t Version, TEntJwwDimension& E);
void ReadSolidRecord(TBinaryReader& R, int32_t Version, TEntJwwSolid& E);
void ReadBlockInsertRecord(TBinaryReader& R, int32_t Version, TEntJwwBlockInsert& E);
/// The definition's base, number, referenced count and time stamp.
void ReadBlockDefFixed(TBinaryReader& R, int32_t Version, TEntJwwBlockDef& E);

/// The offset added to an entity's position as it is written, the points
/// being those that move with the entity: a line's and a text's ends, an
/// arc's centre, a point's position, a dimension's lines, text and SXF
/// points, a round solid's centre or a polygon solid's four corners, an
/// insert's insertion point. Off, the coordinates are written bit for bit.
/// A move to a centre adds the negated centre, as moving the record would,
/// which gives the same bytes also for a centre that is not a number.
struct TWriteShift {
  bool Active = false;
  double AddX = 0, AddY = 0;
  double Sx(double V) const { return Active ? V + AddX : V; }
  double Sy(double V) const { return Active ? V + AddY : V; }
};

// F gives what goes in place of a line type or colour that cannot be written.
void WriteLineRecord(TBinaryWriter& W, int32_t Target, const TEntJwwLine& E, const TWriteShift& S = {},
                     const TWriteFallbacks& F = {});
void WriteArcRecord(TBinaryWriter& W, int32_t Target, const TEntJwwArc& E, const TWriteShift& S = {},
                    const TWriteFallbacks& F = {});
void WritePointRecord(TBinaryWriter& W, int32_t Target, const TEntJwwPoint& E, const TWriteShift& S = {},
                      const TWriteFallbacks& F = {});
void WriteTextRecord(TBinaryWriter& W, int32_t Target, const TEntJwwText& E, std::string_view FontName,
                     std::string_view Text, const TWriteShift& S = {}, const TWriteFallbacks& F = {});
/// WithSxf writes the SXF part (targets 420 and later).
void WriteDimensionRecord(TBinaryWriter& W, int32_t Target, const TEntJwwDimension& E,
                          std::string_view FontName, std::string_view Text, bool WithSxf,
                          const TWriteShift& S = {}, const TWriteFallbacks& F = {});
void WriteSolidRecord(TBinaryWriter& W, int32_t Target, const TEntJwwSolid& E, const TWriteShift& S = {},
                      const TWriteFallbacks& F = {});
/// BlockNo is the number to write (mapped by the caller).
void WriteBlockInsertRecord(TBinaryWriter& W, int32_t Target, const TEntJwwBlockInsert& E, int32_t BlockNo,
                            const TWriteShift& S = {});

/// The upper-cased image name an image text refers to ("^@BM%temp%" name ","
/// ...); empty when Text is no image text or names nothing.
std::string ImageTextKey(std::string_view Text);

/// RemoveControlChars of Raw, cut to the field's 255 bytes, without building
/// the intermediate text.
void AssignCleaned(TShortString& Dest, std::string_view Raw);

}  // namespace jww
