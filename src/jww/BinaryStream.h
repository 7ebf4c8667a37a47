// Buffered little-endian reader and writer of the JWW file. Fields are moved
// with their exact sizes; the file is touched in large blocks only.
//
// A read that gets fewer bytes than it asks for, or any I/O error, raises
// EJwwReadError; a failed write raises EJwwWriteError. Both are caught only by
// TJwwData::LoadFromFile and TJwwData::SaveToFile. After a failure every
// further call fails too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vcl {
class TFile;
}

namespace jww {

/// Why a load or a save of a drawing ended before its end.
enum class TJwwFault : uint8_t {
  None,
  // Loading.
  CannotOpen,   // the file could not be opened
  ReadError,    // the system failed a read
  ShortFile,    // the file ends before the drawing does
  Damaged,      // a value that no drawing holds
  OldVersion,   // a format version below 220
  UnicodeText,  // texts stored as UTF-16 archive strings (Jw_cad's Unicode builds)
  Stopped,      // a stop was asked for
  OutOfMemory,
  // Saving.
  CannotCreate,  // no new file could be made beside the output
  WriteError,    // the system failed a write
  TooLongText,   // a text longer than an archive string Jw_cad reads back
  ImageMissing,  // an embedded image it needs is not at hand
  CannotRename,  // the finished file could not take the output's name
};

/// Fault tells why; System holds the system's words for a fault of the file
/// system (the file's Error at the failure), "" otherwise.
struct EJwwReadError : std::exception {
  explicit EJwwReadError(TJwwFault Fault = TJwwFault::Damaged, std::string System = {})
      : Fault(Fault), System(std::move(System)) {}
  const char* what() const noexcept override { return "JWW read error"; }
  TJwwFault Fault;
  std::string System;
};
struct EJwwWriteError : std::exception {
  explicit EJwwWriteError(TJwwFault Fault = TJwwFault::WriteError, std::string System = {})
      : Fault(Fault), System(std::move(System)) {}
  const char* what() const noexcept override { return "JWW write error"; }
  TJwwFault Fault;
  std::string System;
};

namespace detail {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t LoadU64(const uint8_t* p) {
  return static_cast<uint64_t>(LoadU32(p)) | static_cast<uint64_t>(LoadU32(p + 4)) << 32;
}
inline double LoadF64(const uint8_t* p) {
  const uint64_t bits = LoadU64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreF64(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  StoreU32(p, static_cast<uint32_t>(bits));
  StoreU32(p + 4, static_cast<uint32_t>(bits >> 32));
}

}  // namespace detail

/// Decodes the fields of one block taken from a TBinaryReader, in order.
class TFieldCursor {
 public:
  explicit TFieldCursor(const uint8_t* P) : P(P) {}
  uint8_t U8() { return *P++; }
  uint16_t U16() { return Step(detail::LoadU16(P), 2); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() { return Step(detail::LoadU32(P), 4); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  double F64() { return Step(detail::LoadF64(P), 8); }
  void Skip(size_t N) { P += N; }

 private:
  template <class T>
  T Step(T Value, size_t N) {
    P += N;
    return Value;
  }
  const uint8_t* P;
};

class TBinaryReader {
 public:
  /// The largest block Take gives in one piece.
  static constexpr size_t kBlockSize = 1 << 16;

  /// Reads the open file from its current position.
  explicit TBinaryReader(vcl::TFile& File);
  /// Reads the bytes of Memory, which must outlive the reader.
  explicit TBinaryReader(std::string_view Memory);
  TBinaryReader(const TBinaryReader&) = delete;
  TBinaryReader& operator=(const TBinaryReader&) = delete;

  /// The next N bytes (N <= kBlockSize), valid until the next call.
  const uint8_t* Take(size_t N) {
    if (static_cast<size_t>(End - Cur) >= N) {
      const uint8_t* p = Cur;
      Cur += N;
      return p;
    }
    return TakeSlow(N);
  }
  TFieldCursor Fields(size_t N) { return TFieldCursor(Take(N)); }

  uint8_t U8() { return *Take(1); }
  uint16_t U16() { return detail::LoadU16(Take(2)); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32() { return detail::LoadU32(Take(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  double F64() { return detail::LoadF64(Take(8)); }

  /// Exactly N bytes into Dest.
  void Read(void* Dest, size_t N);
  /// Up to N bytes into Dest; the number read, fewer only at the end of the
  /// file. An I/O error raises.
  size_t ReadSome(void* Dest, size_t N);
  /// Passes over exactly N bytes.
  void Skip(uint64_t N);
  /// Bytes consumed so far.
  uint64_t Position() const { return Consumed - static_cast<uint64_t>(End - Cur); }
  /// Bytes left before the end of the file as it is now (0 when unknown).
  uint64_t Remaining() const;

 private:
  const uint8_t* TakeSlow(size_t N);
  /// Appends file bytes after End; false at the end of the file.
  bool Fill();
  [[noreturn]] void Fail(TJwwFault Fault = TJwwFault::ShortFile);

  vcl::TFile* File = nullptr;
  std::unique_ptr<uint8_t[]> Buffer;
  const uint8_t* Cur = nullptr;
  const uint8_t* End = nullptr;
  uint64_t Consumed = 0;  // bytes brought into the buffer (or the memory's size)
  bool Failed = false;
  // The first failure's reason, which every later call gives too.
  TJwwFault FailedWith = TJwwFault::None;
  std::string FailedSystem;
};

class TBinaryWriter {
 public:
  static constexpr size_t kBlockSize = 1 << 16;

  /// Writes into the open file.
  explicit TBinaryWriter(vcl::TFile& File);
  /// Appends to Out.
  explicit TBinaryWriter(std::string& Out);
  TBinaryWriter(const TBinaryWriter&) = delete;
  TBinaryWriter& operator=(const TBinaryWriter&) = delete;

  /// Room for N bytes (N <= kBlockSize) to be filled by the caller at once.
  uint8_t* Put(size_t N) {
    if (static_cast<size_t>(Limit - Cur) < N) MakeRoom(N);
    uint8_t* p = Cur;
    Cur += N;
    return p;
  }
  void U8(uint8_t V) { *Put(1) = V; }
  void U16(uint16_t V) { detail::StoreU16(Put(2), V); }
  void I16(int16_t V) { U16(static_cast<uint16_t>(V)); }
  void U32(uint32_t V) { detail::StoreU32(Put(4), V); }
  void I32(int32_t V) { U32(static_cast<uint32_t>(V)); }
  void F64(double V) { detail::StoreF64(Put(8), V); }
  void Bytes(const void* Data, size_t N);
  void Bytes(std::string_view S) { Bytes(S.data(), S.size()); }
  void Zeros(size_t N);
  /// Hands everything written so far to the file.
  void Flush();
  /// Bytes written so far.
  uint64_t Position() const { return Flushed + static_cast<uint64_t>(Cur - Buffer.get()); }

 private:
  void MakeRoom(size_t N);
  /// With the system's words when the file refused a write.
  [[noreturn]] void Fail(bool FileRefused = false);

  vcl::TFile* File = nullptr;
  std::string* Out = nullptr;
  std::unique_ptr<uint8_t[]> Buffer;
  uint8_t* Cur = nullptr;
  uint8_t* Limit = nullptr;
  uint64_t Flushed = 0;
  bool Failed = false;
  std::string FailedSystem;  // the system's words of the first failure
};

/// Writes the fields of one block put into a TBinaryWriter, in order.
class TFieldWriter {
 public:
  explicit TFieldWriter(uint8_t* P) : P(P) {}
  void U8(uint8_t V) { *P++ = V; }
  void U16(uint16_t V) { detail::StoreU16(P, V), P += 2; }
  void I16(int16_t V) { U16(static_cast<uint16_t>(V)); }
  void U32(uint32_t V) { detail::StoreU32(P, V), P += 4; }
  void I32(int32_t V) { U32(static_cast<uint32_t>(V)); }
  void F64(double V) { detail::StoreF64(P, V), P += 8; }
  void Zeros(size_t N) { std::memset(P, 0, N), P += N; }

 private:
  uint8_t* P;
};

}  // namespace jww
