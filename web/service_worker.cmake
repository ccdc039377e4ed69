# Writes the service worker from its template and the page's build.js: the
# site's files with their hashes, a version made of their contents and of
# the worker's own template, so that any change is a new worker with a
# cache of its own, and the sizes of the files the page loads.
# cmake -DTEMPLATE=<in> -DOUTPUT=<sw.js> -DBUILD_SCRIPT=<build.js> -DSITE=<folder> -DFILES=<a,b,...>
#       -DLOADED=<a,b,...> -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
string(REPLACE "," ";" LOADED "${LOADED}")
file(SHA256 ${TEMPLATE} hashes)
string(APPEND hashes "\n")
set(sizes "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
foreach(name ${LOADED})
  file(SIZE ${SITE}/${name} size)
  string(APPEND sizes "'${name}': ${size}, ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
string(REGEX REPLACE ", $" "" sizes "${sizes}")

file(WRITE ${BUILD_SCRIPT}.part "// This build's version and the sizes of the files the page loads.\n"
  "const PAGE_BUILD = { version: '${VERSION}', sizes: { ${sizes} } };\n")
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
