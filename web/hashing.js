// CRC32, MD5 and SHA-1 for d88info's WebAssembly build, which has no
// libgcrypt: hash-wasm's three hashers, all fed the same bytes. Used by the
// page and by d88info under node alike.
async function d88Hashing(hashwasm) {
  const hashers = await Promise.all([
    hashwasm.createCRC32(),
    hashwasm.createMD5(),
    hashwasm.createSHA1(),
  ]);
  return {
    begin() {
      for (const hasher of hashers) hasher.init();
    },
    write(bytes) {
      for (const hasher of hashers) hasher.update(bytes);
    },
    // "crc32 md5 sha1", lower-case hex.
    end() {
      return hashers.map((hasher) => hasher.digest('hex')).join(' ');
    },
  };
}
if (typeof module !== 'undefined') module.exports = { d88Hashing };
