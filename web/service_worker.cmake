# Writes the service worker from its template: the site's files, and a
# version made of their contents.
# cmake -DTEMPLATE=<in> -DOUTPUT=<sw.js> -DSITE=<folder> -DFILES=<a,b,...> -P service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(quoted "'./'")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  string(APPEND quoted ", '${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES ${quoted})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
