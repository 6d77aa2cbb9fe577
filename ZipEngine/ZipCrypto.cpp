/*
 * Runs the three-key stream cipher. The constructor seeds the keys and mixes in each password byte
 * through Update, and StreamByte derives a keystream byte from the third key. Encrypt and Decrypt
 * XOR bytes in place and feed each plain byte back into Update, so one object carries state across
 * calls and bytes must go through a single instance in order.
 */
#include "ZipEngine/ZipCrypto.h"

#include <zlib.h>

namespace zipengine {
namespace {

const z_crc_t* CrcTable() {
  // zlib's table is fetched once; the function-local static is initialised only on the first call.
  static const z_crc_t* const table = get_crc_table();
  return table;
}

std::uint32_t CrcByte(std::uint32_t crc, unsigned char b) {
  // One table-driven CRC-32 step for a single byte.
  return CrcTable()[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

}  // namespace

ZipCrypto::ZipCrypto(std::string_view password)
    : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (char c : password) Update(static_cast<unsigned char>(c));
}

void ZipCrypto::Update(unsigned char plain) {
  keys_[0] = CrcByte(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
  keys_[2] = CrcByte(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
}

unsigned char ZipCrypto::StreamByte() const {
  const std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
  return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
}

void ZipCrypto::Encrypt(unsigned char* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Update takes the plain byte in both directions, so encryption saves it before overwriting
    // it.
    const unsigned char plain = data[i];
    data[i] = plain ^ StreamByte();
    Update(plain);
  }
}

void ZipCrypto::Decrypt(unsigned char* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char plain = data[i] ^ StreamByte();
    data[i] = plain;
    Update(plain);
  }
}

}  // namespace zipengine
