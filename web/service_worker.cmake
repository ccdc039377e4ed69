# Writes the service worker from its template and the page's build.js: the
# site's files with their hashes and sizes, and a version made of their
# contents and of the worker's own template, so that any change is a new
# worker with a cache of its own.
# cmake -DTEMPLATE=<in> -DOUTPUT=<sw.js> -DBUILD_SCRIPT=<build.js> -DSITE=<folder> -DFILES=<a,b,...>
#       -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
file(SHA256 ${TEMPLATE} hashes)
string(APPEND hashes "\n")
set(sizes "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  file(SIZE ${SITE}/${name} size)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND sizes "'${name}': ${size}, ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
string(REGEX REPLACE ", $" "" sizes "${sizes}")

file(WRITE ${BUILD_SCRIPT}.part "// The build of the page: its version, as its service worker has it, and the\n"
  "// size of each of its files.\nconst PAGE_BUILD = { version: '${VERSION}', sizes: { ${sizes} } };\n")
file(RENAME ${BUILD_SCRIPT}.part ${BUILD_SCRIPT})

# The site's address itself is its index.html.
file(SHA256 ${SITE}/index.html hash)
set(entries "['./', '${hash}']")
get_filename_component(build_name ${BUILD_SCRIPT} NAME)
foreach(name ${FILES} ${build_name})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND entries ",\n  ['${name}', '${hash}']")
endforeach()
set(FILES "${entries}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
