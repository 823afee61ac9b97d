#!/usr/bin/env bash
# Installs, with apt-get, what this machine lacks to build and test d88cut.
#   scripts/setup.sh        the build, the tests and the sample run
#   scripts/setup.sh --bench  also what bench/ times and counts with
#   scripts/setup.sh --web    also emscripten, node and npm for the page
#                             d88cut.html, and chromium for its tests
#   scripts/setup.sh --all    also clang, the fuzzers, the benchmark, the
#                             Windows cross build under wine and the packages
# It installs nothing when everything is already there, so it is cheap to run
# before every build.
set -euo pipefail

all=false
bench=false
web=false
for option in "$@"; do
  case "$option" in
    --all) all=true; bench=true; web=true ;;
    --bench) bench=true ;;
    --web) web=true ;;
    *) echo "usage: scripts/setup.sh [--bench] [--web] [--all]" >&2; exit 2 ;;
  esac
done

multiarch=/usr/lib/x86_64-linux-gnu
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v iconv >/dev/null || need+=(libc-bin)
command -v python3 >/dev/null || need+=(python3)
[ -f $multiarch/cmake/GTest/GTestConfig.cmake ] || need+=(libgtest-dev libgmock-dev)
# d88info's digests and JSON.
[ -f /usr/include/gcrypt.h ] || need+=(libgcrypt20-dev)
[ -f /usr/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake ] || need+=(nlohmann-json3-dev)
# The table files (header-only, for the build only).
[ -f /usr/include/toml++/toml.h ] || need+=(libtomlplusplus-dev)
# The README's examples read d88info's JSON with jq.
command -v jq >/dev/null || need+=(jq)

if $bench; then
  command -v gcc >/dev/null || need+=(gcc)
  [ -f $multiarch/cmake/benchmark/benchmarkConfig.cmake ] || need+=(libbenchmark-dev)
  command -v hyperfine >/dev/null || need+=(hyperfine)
  command -v strace >/dev/null || need+=(strace)
  [ -x /usr/bin/time ] || need+=(time)  # GNU time: the peak resident size
fi
if $web; then
  # The page (the packages hold it too) and its tests in headless Chromium;
  # a Japanese font so that its screenshots show d88cut's lines.
  command -v emcc >/dev/null || need+=(emscripten)
  command -v node >/dev/null || need+=(nodejs)
  command -v npm >/dev/null || need+=(npm)
  command -v chromium >/dev/null || need+=(chromium)
  [ -d /usr/share/fonts/opentype/ipafont-gothic ] || need+=(fonts-ipafont-gothic)
fi
if $all; then
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null ||
    need+=(libclang-rt-14-dev)
  # The Windows cross build, its tests under wine (GoogleTest from its
  # sources, a ja_JP locale for code page 932) and its libraries.
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
  [ -x /usr/lib/wine/wine64 ] || need+=(wine64)
  [ -f /usr/src/googletest/googletest/CMakeLists.txt ] || need+=(googletest)
  [ -f /usr/share/i18n/locales/ja_JP ] || need+=(locales)
  [ -f /usr/x86_64-w64-mingw32/lib/libgcrypt.a ] || need+=(libgcrypt-mingw-w64-dev)
  # The packages: man pages as text, dpkg-shlibdeps, file for CPack, and man
  # and unzip for the checks.
  command -v preconv >/dev/null || need+=(groff-base)
  command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
  command -v file >/dev/null || need+=(file)
  command -v man >/dev/null || need+=(man-db)
  command -v unzip >/dev/null || need+=(unzip)
fi

[ ${#need[@]} -eq 0 ] && exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"
