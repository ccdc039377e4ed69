# Writes and installs one program's desktop entry at install time, from
# name, about, categories (comma-separated), template, entry, bin and
# applications (the last two under CMAKE_INSTALL_PREFIX).
set(exec "${CMAKE_INSTALL_PREFIX}/${bin}/${name}")
# Quoted as the desktop entry's rules ask, so that a path with a space stays
# one word: \, ", ` and $ escaped inside the quotes, then every backslash
# escaped again as a string's.
foreach(special "\\" "\"" "`" "$")
  string(REPLACE "${special}" "\\${special}" exec "${exec}")
endforeach()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "," ";" categories "${categories}")
configure_file("${template}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications}")
