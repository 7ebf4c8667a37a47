/*
 * Implements the buffered reader and writer declared in the header. The reader serves fields from
 * a buffer that it refills from a file, or straight from a memory view. The writer gathers fields
 * in one block, then hands the block to a file or appends it to a string. Each side records its
 * first failure, and every later call throws again with that reason.
 */
#include "jww/BinaryStream.h"

#include <algorithm>

#include "vcl/Files.h"

namespace jww {

// The buffer holds one block beyond kBlockSize so that a Take of kBlockSize
// bytes can always be served after the unread rest has been moved down.
static constexpr size_t kReadBufferSize = 2 * TBinaryReader::kBlockSize;

TBinaryReader::TBinaryReader(vcl::TFile& File)
    : File(&File), Buffer(new uint8_t[kReadBufferSize]) {
  // An empty buffer sends the first Take to TakeSlow, which fills it.
  Cur = End = Buffer.get();
}

TBinaryReader::TBinaryReader(std::string_view Memory) {
  Cur = reinterpret_cast<const uint8_t*>(Memory.data());
  End = Cur + Memory.size();
  // With no file, Consumed is the whole size, so Position gives the bytes passed over and Fill
  // always reports the end.
  Consumed = Memory.size();
}

void TBinaryReader::Fail(TJwwFault Fault) {
  // A short read leaves the file at its end, as a plain block read would: no
  // later field can be taken from the bytes that were left. Every later call
  // fails for the first failure's reason.
  if (!Failed) {
    FailedWith = Fault;
    if (Fault == TJwwFault::ReadError && File) FailedSystem = File->Error();
  }
  Failed = true;
  // The fast path of Take checks only the bytes between Cur and End, so an empty range sends every
  // later non-empty Take to TakeSlow, which throws again.
  Cur = End;
  throw EJwwReadError(FailedWith, FailedSystem);
}

bool TBinaryReader::Fill() {
  if (File == nullptr) return false;
  uint8_t* base = Buffer.get();
  // The unread rest moves to the start so that a new read has room behind it.
  if (Cur != base) {
    const size_t rest = static_cast<size_t>(End - Cur);
    std::memmove(base, Cur, rest);
    Cur = base;
    End = base + rest;
  }
  uint8_t* end = const_cast<uint8_t*>(End);
  const size_t room = kReadBufferSize - static_cast<size_t>(end - base);
  // A full buffer holds two blocks, more than any Take may ask for, so reporting success here
  // cannot keep TakeSlow looping.
  if (room == 0) return true;
  const int64_t n = File->Read(end, room);
  if (n < 0) Fail(TJwwFault::ReadError);
  if (n == 0) return false;
  End = end + n;
  Consumed += static_cast<uint64_t>(n);
  return true;
}

const uint8_t* TBinaryReader::TakeSlow(size_t N) {
  // A request larger than a block could never be served in one piece, so it counts as damage.
  if (N > kBlockSize) Fail(TJwwFault::Damaged);
  if (Failed) Fail();
  while (static_cast<size_t>(End - Cur) < N) {
    if (!Fill()) Fail();
  }
  const uint8_t* p = Cur;
  Cur += N;
  return p;
}

uint64_t TBinaryReader::Remaining() const {
  const uint64_t buffered = static_cast<uint64_t>(End - Cur);
  if (File == nullptr) return buffered;
  const int64_t size = File->Size();
  // When the size is unknown, or the file is now shorter than what was read, only the buffered
  // bytes are counted.
  if (size < 0 || static_cast<uint64_t>(size) < Consumed) return buffered;
  return buffered + (static_cast<uint64_t>(size) - Consumed);
}

size_t TBinaryReader::ReadSome(void* Dest, size_t N) {
  if (Failed) Fail();
  auto* out = static_cast<uint8_t*>(Dest);
  size_t done = 0;
  while (done < N) {
    if (Cur == End && !Fill()) break;
    const size_t n = std::min(N - done, static_cast<size_t>(End - Cur));
    std::memcpy(out + done, Cur, n);
    Cur += n;
    done += n;
  }
  return done;
}

void TBinaryReader::Read(void* Dest, size_t N) {
  // A short count fails as ShortFile, unless an earlier failure's reason applies.
  if (ReadSome(Dest, N) != N) Fail();
}

void TBinaryReader::Skip(uint64_t N) {
  if (Failed) Fail();
  while (N > 0) {
    if (Cur == End && !Fill()) Fail();
    const size_t n = static_cast<size_t>(std::min<uint64_t>(N, static_cast<uint64_t>(End - Cur)));
    Cur += n;
    N -= n;
  }
}

TBinaryWriter::TBinaryWriter(vcl::TFile& File) : File(&File), Buffer(new uint8_t[kBlockSize]) {
  Cur = Buffer.get();
  Limit = Cur + kBlockSize;
}

TBinaryWriter::TBinaryWriter(std::string& Out) : Out(&Out), Buffer(new uint8_t[kBlockSize]) {
  Cur = Buffer.get();
  Limit = Cur + kBlockSize;
}

void TBinaryWriter::Fail(bool FileRefused) {
  // Only the first refusal takes the file's error text; later failures keep that text.
  if (!Failed && FileRefused) FailedSystem = File->Error();
  Failed = true;
  Cur = Buffer.get();
  throw EJwwWriteError(TJwwFault::WriteError, FailedSystem);
}

void TBinaryWriter::Flush() {
  if (Failed) Fail();
  const size_t n = static_cast<size_t>(Cur - Buffer.get());
  if (n == 0) return;
  if (File != nullptr) {
    if (!File->Write(Buffer.get(), n)) Fail(true);
  } else {
    Out->append(reinterpret_cast<const char*>(Buffer.get()), n);
  }
  Flushed += n;
  Cur = Buffer.get();
}

void TBinaryWriter::MakeRoom(size_t N) {
  // A block larger than the buffer can never fit, and this failure carries no system words.
  if (Failed || N > kBlockSize) Fail();
  Flush();
}

void TBinaryWriter::Bytes(const void* Data, size_t N) {
  const auto* p = static_cast<const uint8_t*>(Data);
  while (N > 0) {
    // Data of any length passes through the buffer one block at a time and is flushed each time
    // the buffer fills.
    if (Cur == Limit) Flush();
    const size_t n = std::min(N, static_cast<size_t>(Limit - Cur));
    std::memcpy(Cur, p, n);
    Cur += n;
    p += n;
    N -= n;
  }
}

void TBinaryWriter::Zeros(size_t N) {
  while (N > 0) {
    if (Cur == Limit) Flush();
    const size_t n = std::min(N, static_cast<size_t>(Limit - Cur));
    std::memset(Cur, 0, n);
    Cur += n;
    N -= n;
  }
}

}  // namespace jww
