# Loaded after the platform's rules: a static executable links archives, so
# find_library must never pick a DLL's import library (libX.dll.a) over the
# archive (libX.a).
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
