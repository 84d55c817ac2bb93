# Writes SITE/sw.js from TEMPLATE: the list of every file in SITE (the page's own
# address "./" too) and a version made of their contents, so that a changed file
# makes a new cache.
# Usage: cmake -DSITE=dir -DTEMPLATE=sw.js.in -P WebServiceWorker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listed "\"./\"")
set(digests "")
foreach(file IN LISTS files)
    string(APPEND listed ", \"${file}\"")
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 PELORIN_WEB_VERSION)
set(PELORIN_WEB_FILES "${listed}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
