/*
 * Times raw deflate and inflate with CRC-32 over a data set's files, in 64 KiB slices, as the
 * fastest a zlib-based ZIP writer or reader could go on the same buffers. The constructor sizes
 * one output buffer per file for each direction and fills them before any timing. DeflateAll,
 * reached through Deflate or CopyAndDeflate, stores each file's compressed bytes and length, and
 * Inflate decodes exactly those. A deflate run must therefore come before Inflate.
 */
#include "ZlibLimit.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

constexpr std::size_t kSlice = 64 * 1024;

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Keeps the optimiser from dropping the CRC work.
volatile std::uint32_t crcSink;

}  // namespace

ZlibLimit::ZlibLimit(const DataSet& set, int level) : set_(set), level_(level) {
  z_stream probe{};
  if (deflateInit2(&probe, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  for (const auto& f : set_.files) {
    // deflateBound, plus 64 bytes of slack, gives room for the whole compressed file, so the
    // output buffer never needs refilling. The probe stream exists only to ask for that bound at
    // the same level and window.
    packed_.emplace_back(deflateBound(&probe, static_cast<uLong>(f.bytes.size())) + 64, 1);
    unpacked_.emplace_back(f.bytes.size(), 1);
  }
  packedSize_.resize(set_.files.size());
  deflateEnd(&probe);
}

void ZlibLimit::DeflateFile(z_stream& z, std::size_t i, const unsigned char* in,
                            std::size_t size) {
  auto& out = packed_[i];
  deflateReset(&z);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  uLong crc = crc32(0, nullptr, 0);
  std::size_t done = 0;
  int status = Z_OK;
  do {
    // An empty file still runs the loop once, with n of 0 and Z_FINISH, and so yields an empty
    // stream.
    std::size_t n = std::min(kSlice, size - done);
    crc = crc32(crc, in + done, static_cast<uInt>(n));
    z.next_in = const_cast<Bytef*>(in + done);
    z.avail_in = static_cast<uInt>(n);
    done += n;
    status = deflate(&z, done == size ? Z_FINISH : Z_NO_FLUSH);
  } while (done < size);
  // Z_FINISH is passed only with the last slice; any other status after it means the stream was
  // not completed.
  if (status != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  // total_out counts from deflateReset, so it is this file's length alone; Inflate uses it as
  // avail_in.
  packedSize_[i] = z.total_out;
  crcSink = static_cast<std::uint32_t>(crc);
}

double ZlibLimit::Deflate() { return DeflateAll(false); }

double ZlibLimit::CopyAndDeflate() { return DeflateAll(true); }

double ZlibLimit::DeflateAll(bool copyFirst) {
  z_stream z{};
  deflateInit2(&z, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < set_.files.size(); ++i) {
    const auto& in = set_.files[i].bytes;
    if (!copyFirst) {
      DeflateFile(z, i, in.data(), in.size());
      continue;
    }
    // Allocating, copying and freeing all happen inside the timed loop, once per file.
    const std::unique_ptr<unsigned char[]> copy(new unsigned char[in.size()]);
    std::memcpy(copy.get(), in.data(), in.size());
    DeflateFile(z, i, copy.get(), in.size());
  }
  double seconds = Seconds(start);
  deflateEnd(&z);
  return seconds;
}

double ZlibLimit::Inflate() {
  z_stream z{};
  inflateInit2(&z, -15);
  auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < set_.files.size(); ++i) {
    auto& out = unpacked_[i];
    inflateReset(&z);
    z.next_in = packed_[i].data();
    z.avail_in = static_cast<uInt>(packedSize_[i]);
    uLong crc = crc32(0, nullptr, 0);
    std::size_t done = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      // Output is capped at the file's own size. If that space is full before the stream ends, n
      // is 0, inflate cannot progress, returns an error and this throws.
      std::size_t n = std::min(kSlice, out.size() - done);
      z.next_out = out.data() + done;
      z.avail_out = static_cast<uInt>(n);
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) throw std::runtime_error("inflate failed");
      std::size_t produced = n - z.avail_out;
      crc = crc32(crc, out.data() + done, static_cast<uInt>(produced));
      done += produced;
    }
    crcSink = static_cast<std::uint32_t>(crc);
  }
  double seconds = Seconds(start);
  inflateEnd(&z);
  return seconds;
}

}  // namespace bench
