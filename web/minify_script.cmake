# Writes a script of the page without its comments and spaces, by
# emscripten's own JavaScript optimizer, as emcc leaves a module's script.
# cmake -DNODE=<node> -DOPTIMIZER=<acorn-optimizer.js> -DINPUT=<in> -DOUTPUT=<out> -P minify_script.cmake
execute_process(COMMAND ${NODE} ${OPTIMIZER} ${INPUT} minifyWhitespace OUTPUT_FILE ${OUTPUT}.part
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "the page's script ${INPUT} could not be minified")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
