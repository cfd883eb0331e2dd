# The Unicode lower-case tables of rared_core are generated at build time from
# the Unicode character database (Debian package unicode-data). The generator
# runs on the build machine, also when cross-compiling.
find_program(RARED_PYTHON3 NAMES python3 REQUIRED)
set(RARED_UNICODE_DIR /usr/share/unicode CACHE PATH "Folder of UnicodeData.txt, SpecialCasing.txt and DerivedCoreProperties.txt")

set(rared_unicode_inputs
  ${RARED_UNICODE_DIR}/UnicodeData.txt
  ${RARED_UNICODE_DIR}/SpecialCasing.txt
  ${RARED_UNICODE_DIR}/DerivedCoreProperties.txt)
set(rared_unicode_case_cpp ${CMAKE_BINARY_DIR}/generated/core/unicode_case_table.cpp)

add_custom_command(
  OUTPUT ${rared_unicode_case_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/core
  COMMAND ${RARED_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/gen_unicode_case.py ${rared_unicode_inputs} ${rared_unicode_case_cpp}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_unicode_case.py ${rared_unicode_inputs}
  COMMENT "Generating the Unicode lower-case tables"
  VERBATIM)
target_sources(rared_core PRIVATE ${rared_unicode_case_cpp})
