# Writes the page's style sheet without its comments and spaces, as its
# scripts are written (minify_script.cmake). The sheet keeps no space that
# matters beside { } ; , or after a property's colon.
# cmake -DINPUT=<in> -DOUTPUT=<out> -P minify_style.cmake
file(READ ${INPUT} css)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" css "${css}")
string(REGEX REPLACE "[ \t\r\n]+" " " css "${css}")
string(REGEX REPLACE " ?([{};,]) ?" "\\1" css "${css}")
string(REGEX REPLACE ": " ":" css "${css}")
string(STRIP "${css}" css)
file(WRITE ${OUTPUT}.part "${css}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
