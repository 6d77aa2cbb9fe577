/*
 * Times the engine on a data set. Add copies each file into its own memory file before the clock
 * starts, then writes them all into a new archive. Extract reads every entry back into one
 * reserved memory file and checks the bytes after the clock stops, so it expects the archive at
 * the path to hold the set's files in order, as Add writes them. FindEntrySeconds builds its own
 * archive and times case-folded lookups by name.
 */
#include "EngineRuns.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipMemFile.h"

namespace bench {
namespace {

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<CZipMemFile> Holding(const std::vector<unsigned char>& bytes) {
  auto mem = std::make_unique<CZipMemFile>();
  // The whole vector goes in as one write with a 32-bit count, so each file must stay under 4 GiB;
  // rewinding lets the engine read from the start.
  mem->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  mem->SeekToBegin();
  return mem;
}

}  // namespace

EngineRuns::EngineRuns(const DataSet& set, std::wstring archivePath, int level)
    : set_(set), path_(std::move(archivePath)), level_(level) {}

double EngineRuns::Add() {
  std::vector<std::unique_ptr<CZipMemFile>> sources;
  for (const auto& f : set_.files) sources.push_back(Holding(f.bytes));
  CZipArchive zip;
  auto start = std::chrono::steady_clock::now();
  zip.OpenArchive(path_.c_str(), CZipArchive::zipCreate);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!zip.AddEntryFromMemory(*sources[i], set_.files[i].name.c_str(), level_))
      throw std::runtime_error("AddEntryFromMemory refused an entry");
  }
  zip.CloseArchive();
  return Seconds(start);
}

double EngineRuns::Extract() {
  // One output file for the whole run, as a caller reusing its buffer would;
  // each entry is appended after the previous one.
  CZipMemFile out;
  // Reserving the total first keeps the output's growth and first-touch page faults out of the
  // timed loop.
  out.Reserve(set_.TotalBytes());
  CZipArchive zip;
  auto start = std::chrono::steady_clock::now();
  zip.OpenArchive(path_.c_str(), CZipArchive::zipOpen);
  for (std::size_t i = 0; i < set_.files.size(); ++i) {
    // Entries are read in index order, the order Add wrote them, so the check below can walk the
    // originals at a running offset.
    zip.ExtractEntryToMemory(static_cast<std::uint16_t>(i), out, false);
    zip.CloseEntry();
  }
  zip.CloseArchive();
  double seconds = Seconds(start);

  std::size_t at = 0;
  for (const auto& f : set_.files) {
    // The length is checked first so memcmp never reads past the extracted bytes.
    if (out.GetLength() < at + f.bytes.size() ||
        std::memcmp(out.Data() + at, f.bytes.data(), f.bytes.size()) != 0)
      throw std::runtime_error("extracted bytes differ from the originals");
    at += f.bytes.size();
  }
  return seconds;
}

double EngineRuns::FindEntrySeconds(const std::wstring& archivePath, int entries, int queried) {
  std::vector<std::wstring> names;
  for (int i = 0; i < entries; ++i) names.push_back(L"dir\\entry" + std::to_wstring(i) + L".txt");
  {
    CZipArchive zip;
    zip.OpenArchive(archivePath.c_str(), CZipArchive::zipCreate);
    CZipMemFile one;
    // One byte stored at level 0 keeps the archive cheap to build, so the timing is about names;
    // the file is rewound before each add.
    one.Write("x", 1);
    for (const auto& n : names) {
      one.SeekToBegin();
      zip.AddEntryFromMemory(one, n.c_str(), 0);
    }
    zip.CloseArchive();
  }
  CZipArchive zip;
  zip.OpenArchive(archivePath.c_str(), CZipArchive::zipOpen);
  std::vector<int> order(names.size());
  for (int i = 0; i < entries; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  // The fixed seed gives the same queried subset on every run; queried must be between 1 and
  // entries.
  order.resize(static_cast<std::size_t>(queried));
  // The same number of lookups at every size, so timer overhead and cache
  // warm-up weigh the same.
  constexpr int kLookups = 1 << 20;
  // Upper-case queries: the lookup must fold case, as callers rely on.
  std::vector<std::wstring> queries;
  for (int i : order) {
    std::wstring q = names[i];
    for (auto& c : q) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    queries.push_back(std::move(q));
  }
  // The first lookup builds the name table; per-lookup figures leave it out.
  long long wrong = zip.FindEntry(queries[0].c_str()) != order[0];
  auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kLookups; ++k) {
    std::size_t j = static_cast<std::size_t>(k) % queries.size();
    wrong += zip.FindEntry(queries[j].c_str()) != order[j];
  }
  double seconds = Seconds(start);
  zip.CloseArchive();
  if (wrong != 0) throw std::runtime_error("FindEntry gave wrong indexes");
  // For example, 0.5 seconds over 1,048,576 lookups is about 0.48 microseconds each.
  return seconds / kLookups;
}

}  // namespace bench
