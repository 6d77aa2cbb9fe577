// The failure that every engine operation raises, with its numeric cause.
//
// Causes 1..30 are C library error numbers (a failed file operation raises
// with its errno); the engine's own causes start at 100, and 500..507 are
// zlib statuses (CauseFromZlibStatus).
#ifndef KIV_ZIPENGINE_ZIPEXCEPTION_H_
#define KIV_ZIPENGINE_ZIPEXCEPTION_H_

#include <exception>
#include <string>

class CZipException : public std::exception {
 public:
  enum : int {
    noCause = 0,
    genericError = 100,
    badZipFile = 101,
    badCrc = 102,
    noCallback = 103,
    aborted = 104,
    abortedAction = 105,
    abortedSafely = 106,
    nonRemovable = 107,
    tooManyVolumes = 108,
    tooLongFileName = 109,
    badPassword = 110,
    dirWithSize = 111,
    internalError = 112,
    notRemoved = 113,
    notRenamed = 114,
    platfNotSupp = 115,
    cdirNotFound = 116,
    streamEnd = 500,
    needDict = 501,
    errNo = 502,
    streamError = 503,
    dataError = 504,
    memError = 505,
    bufError = 506,
    versionError = 507,
  };

  explicit CZipException(int cause, std::wstring fileName = {});
  ~CZipException() override;

  int GetCause() const noexcept { return cause_; }
  const std::wstring& GetFileName() const noexcept { return fileName_; }

  // The description of the cause: a fixed text where the cause has one,
  // otherwise the host's message for its last system error, or (when that
  // is 0) the description of the C library's current error number.
  std::wstring GetCauseText() const;

  // GetCauseText as UTF-8, computed on the first call and held by this
  // object, so the pointer lives as long as the exception.
  const char* what() const noexcept override;

  // zlib status -> cause: 1->500, 2->501, -1->502, ... -6->507, other->100.
  static int CauseFromZlibStatus(int zlibStatus);

 private:
  std::wstring fileName_;
  int cause_;
  mutable std::string message_;
  mutable bool messageMade_ = false;
};

#endif  // KIV_ZIPENGINE_ZIPEXCEPTION_H_
