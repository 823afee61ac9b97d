# Installed files and packages. On Linux: the tools in bin and the man
# pages gzipped in share/man/man1 and man5, as Debian ships them; `cpack -G
# DEB` makes a Debian package whose dependencies dpkg-shlibdeps works out. For
# Windows: a ZIP of d88cut.exe, d88info.exe, d88put.exe, d88diff.exe,
# d88patch.exe, d88conv.exe, d88ls.exe, d88get.exe, the
# page d88cut.html, README.txt, LICENSE and the man pages as plain text.

# Each page with its section.
set(D88_MAN_PAGES d88cut.1 d88info.1 d88put.1 d88diff.1 d88patch.1 d88conv.1 d88ls.1 d88get.1
    d88table.5)

if(WIN32)
  # The man pages rendered as UTF-8 text (the texts hold the tool's Japanese
  # lines) with CR LF line ends: preconv and groff from groff-base.
  find_program(D88_GROFF groff REQUIRED)
  find_program(D88_PRECONV preconv REQUIRED)
endif()

foreach(file ${D88_MAN_PAGES})
  string(REGEX REPLACE "\\.([0-9])$" "" page ${file})
  string(REGEX REPLACE "^.*\\." "" section ${file})
  # The pages as installed and packaged carry the project's version in their
  # title line, whatever version the sources' copies name (build/man/).
  set(source ${PROJECT_SOURCE_DIR}/man/${file})
  set(versioned ${PROJECT_BINARY_DIR}/man/${file})
  file(READ ${source} text)
  string(REGEX REPLACE "(^|\n)(\\.TH [^\n]*\")d88cut [^\"]*\"" "\\1\\2d88cut ${PROJECT_VERSION}\""
         text "${text}")
  file(WRITE ${versioned}.new "${text}")
  configure_file(${versioned}.new ${versioned} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})

  if(WIN32)
    set(output ${PROJECT_BINARY_DIR}/man/${page}.txt)
    set(command sh -c "\"${D88_PRECONV}\" \"$0\" | \"${D88_GROFF}\" -man -Tutf8 -P-cbou | sed \"s/\$/\\r/\" > \"$1\"")
    set(comment "Rendering the man page ${file} as text")
  else()
    set(output ${PROJECT_BINARY_DIR}/man/${file}.gz)
    # -n: no name or time stamp inside, so the same page gives the same bytes.
    set(command sh -c "gzip -9nc \"$0\" > \"$1\"")
    set(comment "Compressing the man page ${file}")
  endif()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${command} ${versioned} ${output}
    DEPENDS ${versioned}
    COMMENT "${comment}"
    VERBATIM)
  list(APPEND D88_MAN_OUTPUTS ${output})
  list(APPEND D88_MAN_OUTPUTS_${section} ${output})
endforeach()
add_custom_target(man-pages ALL DEPENDS ${D88_MAN_OUTPUTS})

if(WIN32)
  # The users' README.txt, not the builder's README.md: Windows line ends,
  # and the project's version.
  configure_file(docs/windows/README.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${D88_MAN_OUTPUTS} ${PROJECT_BINARY_DIR}/README.txt LICENSE DESTINATION .)
  # An image dropped on the script in Explorer has its files written by
  # d88get beside it; the sample image is one to try it on.
  install(FILES docs/windows/drop-image-here.cmd DESTINATION .)
  if(D88_BUILD_TESTS)
    install(FILES ${PROJECT_BINARY_DIR}/sample/sample.d88 DESTINATION .)
  endif()
else()
  install(FILES ${D88_MAN_OUTPUTS_1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${D88_MAN_OUTPUTS_5} DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
  # Where Debian keeps a package's licence.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
endif()

set(CPACK_PACKAGE_NAME d88cut)
set(CPACK_PACKAGE_VENDOR "the d88cut developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# CONCAT, not a list joined: a list would split the text at its semicolon.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "d88cut takes apart D88 floppy-disk images of NEC PC-8801 computers: it\n"
    "recognises the two disks of one game and cuts the five files of its Disk A\n"
    "into the current directory. d88info shows the disks, tracks and sectors of\n"
    "an image as d88cut sees them. d88put puts edited files back into a copy of\n"
    "the image; d88diff compares two images sector by sector and says whether\n"
    "the files d88cut would cut from them are the same. d88patch makes a patch\n"
    "of the five files from two images and applies it to any dump whose files\n"
    "are the same. d88conv writes a disk as an HFE image for floppy emulators\n"
    "or as a raw sector image, and makes D88 images of raw ones. d88ls lists the\n"
    "disks of an image and their files, and d88get writes them exactly as the\n"
    "disk holds them; with a table file (d88table(5)) these tools serve any game\n"
    "whose files sit at fixed sector runs.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The d88cut developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
