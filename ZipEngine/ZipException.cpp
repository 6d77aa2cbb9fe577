/*
 * Turns a numeric cause into text. Fixed texts come from a single table, and the two
 * file-operation causes get a detail in parentheses. Any other cause falls back to the host's last
 * system error or, when that is 0, to errno described as a cause. GetCauseText takes both error
 * values first, and what() converts the result to UTF-8 once and keeps it in the exception.
 */
#include "ZipEngine/ZipException.h"

#include <cerrno>

#include "ZipEngine/ZipText.h"
#include "platform/SystemError.h"

namespace {

// One row of the lookup table: a cause number and its fixed text.
struct CauseText {
  int cause;
  const wchar_t* text;
};

// The one table of fixed cause texts.
constexpr CauseText kCauseTexts[] = {
    {1, L"Not super-user"},
    {2, L"No such file or directory"},
    {4, L"Interrupted system call"},
    {5, L"I/O error"},
    {6, L"No such device or address"},
    {9, L"Bad file number"},
    {12, L"Not enough space"},
    {13, L"Permission denied"},
    {14, L"Bad address"},
    {17, L"File exists"},
    {18, L"Cross-device link"},
    {19, L"No such device"},
    {20, L"Not a directory"},
    {21, L"Is a directory"},
    {22, L"Invalid argument"},
    {23, L"File table overflow"},
    {24, L"Too many open files"},
    {27, L"File too large"},
    {28, L"No space left on device"},
    {29, L"Illegal seek"},
    {30, L"Read-only file system"},
    {101, L"Damaged or not a zip file"},
    {102, L"Crc mismatched"},
    {103, L"No disk-spanning callback functor set"},
    {104, L"Disk change aborted"},
    {105, L"Action aborted"},
    {106, L"Action aborted safely"},
    {107, L"The device selected for the disk spanning archive is non removable"},
    {108, L"Limit of the maximum volumes reached"},
    {109, L"The filename of the file being added to the archive is too long"},
    {110, L"Incorrect password set for the file being decrypted"},
    {111, L"During testing found the directory with the size greater than 0"},
    {112, L"Internal error"},
    {115, L"Cannot create the file for the specified platform"},
    {116, L"The central directory was not found in the archive (or you were trying to "
          L"open not the last disk of a multi-disk archive)"},
    {500, L"Zlib Library error (end of stream)"},
    {503, L"Zlib library error (stream error)"},
    {504, L"Zlib library error (data error)"},
    {505, L"Not enough memory"},
    {506, L"Zlib library error (buffer error)"},
    {507, L"Zlib library error (version error)"},
};

// Linear search that returns null for a cause not in the table.
const wchar_t* FixedText(int cause) {
  for (const CauseText& entry : kCauseTexts) {
    if (entry.cause == cause) return entry.text;
  }
  return nullptr;
}

constexpr const wchar_t* kUnknownError = L"Unknown error";

// The two causes whose text carries a second one in parentheses.
const wchar_t* FileOperationWords(int cause) {
  switch (cause) {
    case CZipException::notRemoved: return L"Error while removing a file";
    case CZipException::notRenamed: return L"Error while renaming a file";
    default: return nullptr;
  }
}

std::wstring WithDetail(const wchar_t* words, const std::wstring& detail) {
  return std::wstring(words) + L" (" + detail + L")";
}

// What the text depends on besides the cause, read once before anything
// else can change it.
struct ErrorState {
  // The host's last error code; 0 means none and sends the text to errorNumber.
  unsigned long lastSystemError;
  // errno as it was when GetCauseText ran.
  int errorNumber;
};

// The C library's error number described as a cause, for a host without a
// last error. It never falls back again: the two file causes take the C
// library's own text for the number, every cause without a text "Unknown
// error" (an errno of 113 or 114 would otherwise describe itself for ever).
std::wstring ErrorNumberAsCause(int number) {
  // errno 0 becomes cause 100, which has no table text, so the result is "Unknown error".
  if (number == 0) number = CZipException::genericError;
  if (const wchar_t* text = FixedText(number)) return text;
  if (const wchar_t* words = FileOperationWords(number)) {
    // For 113 or 114 the C library's text for the number fills the parentheses, and an empty text
    // falls back to "Unknown error".
    const std::wstring own = kiv::platform::ErrorNumberText(number);
    return WithDetail(words, own.empty() ? kUnknownError : own);
  }
  return kUnknownError;
}

std::wstring SystemText(const ErrorState& now) {
  // The host message is preferred over errno whenever it is nonzero.
  if (now.lastSystemError != 0) return kiv::platform::SystemErrorText(now.lastSystemError);
  return ErrorNumberAsCause(now.errorNumber);
}

std::wstring Describe(int cause, const ErrorState& now) {
  // errNo (502) is replaced by errno itself, so errno 13 gives "Permission denied"; an errno that
  // is also 502 is taken as the generic cause 100.
  if (cause == CZipException::errNo) {
    cause = now.errorNumber == CZipException::errNo ? CZipException::genericError
                                                    : now.errorNumber;
  }
  if (const wchar_t* text = FixedText(cause)) return text;
  // For 113 and 114 the system text goes in parentheses, as in "Error while removing a file
  // (system text)".
  if (const wchar_t* words = FileOperationWords(cause)) return WithDetail(words, SystemText(now));
  return SystemText(now);
}

}  // namespace

CZipException::CZipException(int cause, std::wstring fileName)
    : fileName_(std::move(fileName)), cause_(cause) {}

CZipException::~CZipException() = default;

std::wstring CZipException::GetCauseText() const {
  // Both values are read before any string is built, since building strings can change errno or
  // the last error.
  const ErrorState now{kiv::platform::LastSystemError(), errno};
  return Describe(cause_, now);
}

const char* CZipException::what() const noexcept {
  if (!messageMade_) {
    try {
      // Conversion can throw while what() is noexcept, so a failure leaves an empty message.
      // messageMade_ is still set, so the attempt is not repeated.
      message_ = zipengine::WideToUtf8(GetCauseText());
    } catch (...) {
      message_.clear();
    }
    messageMade_ = true;
  }
  return message_.c_str();
}

int CZipException::CauseFromZlibStatus(int zlibStatus) {
  // These are zlib's status values Z_STREAM_END 1, Z_NEED_DICT 2, Z_ERRNO -1 through
  // Z_VERSION_ERROR -6; Z_OK and any unknown status give 100.
  switch (zlibStatus) {
    case 1: return streamEnd;
    case 2: return needDict;
    case -1: return errNo;
    case -2: return streamError;
    case -3: return dataError;
    case -4: return memError;
    case -5: return bufError;
    case -6: return versionError;
    default: return genericError;
  }
}
