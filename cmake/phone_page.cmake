# The phones' page (src/phones/page/) as a C++ source made while building:
# each file's bytes in a string, served by the program from itself. The
# source is ${SONGHUO_PHONE_PAGE_SOURCE}, made by cmake/embed_phone_page.cmake.
set(SONGHUO_PHONE_PAGE_DIR ${PROJECT_SOURCE_DIR}/src/phones/page)
set(SONGHUO_PHONE_PAGE_FILES index.html app.js app.css icon.svg)
set(SONGHUO_PHONE_PAGE_SOURCE ${SONGHUO_GENERATED}/phone_page_files.cpp)
list(TRANSFORM SONGHUO_PHONE_PAGE_FILES PREPEND ${SONGHUO_PHONE_PAGE_DIR}/ OUTPUT_VARIABLE page_inputs)
add_custom_command(OUTPUT ${SONGHUO_PHONE_PAGE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${SONGHUO_PHONE_PAGE_DIR} -DOUTPUT=${SONGHUO_PHONE_PAGE_SOURCE}
    -P ${PROJECT_SOURCE_DIR}/cmake/embed_phone_page.cmake
  DEPENDS ${page_inputs} ${PROJECT_SOURCE_DIR}/cmake/embed_phone_page.cmake
  COMMENT "The phones' page, built into the program")
