// Traditional PKWARE encryption (the application note's "traditional
// encryption"): a keystream from three keys updated by each plain byte.
// Weak by today's measure; it is what the archives use.
#ifndef KIV_ZIPENGINE_ZIPCRYPTO_H_
#define KIV_ZIPENGINE_ZIPCRYPTO_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zipengine {

inline constexpr std::size_t kEncryptionHeaderSize = 12;

class ZipCrypto {
 public:
  explicit ZipCrypto(std::string_view password);

  void Encrypt(unsigned char* data, std::size_t count);
  void Decrypt(unsigned char* data, std::size_t count);

 private:
  void Update(unsigned char plain);
  unsigned char StreamByte() const;

  std::uint32_t keys_[3];
};

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPCRYPTO_H_
