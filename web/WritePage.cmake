# Run after each link (cmake -P): writes the page into site/ with the sizes of the program and its data
# filled in, so the loading bar knows how far along it is even when the server compresses the files.
# In: SOURCE (web/index.html), SITE (the site folder).
file(SIZE "${SITE}/zorvale.wasm" wasm_bytes)
file(SIZE "${SITE}/zorvale.data" data_bytes)
file(READ "${SOURCE}" page)
string(REPLACE "@ZORVALE_WASM_BYTES@" "${wasm_bytes}" page "${page}")
string(REPLACE "@ZORVALE_DATA_BYTES@" "${data_bytes}" page "${page}")
# Unchanged pages keep their time stamp (copy_if_different does the same for the other files).
set(out "${SITE}/index.html")
if(EXISTS "${out}")
  file(READ "${out}" old)
  if(old STREQUAL page)
    return()
  endif()
endif()
file(WRITE "${out}" "${page}")
