# Turns a table of texts into a resource script, and refuses one that does not match the English.
#
# A table has one entry to a line, a name and a quoted text in UTF-8, with "" for a quote.
# IDS_ names are those of resource_ids.h and make the string table; TXT_ names are the dialogs' labels.
set(RESOURCE_IDS ${PROJECT_SOURCE_DIR}/src/base/resource_ids.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RESOURCE_IDS})

# The table without its comments.
function(read_table table out)
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/texts/${table}.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} content)
  string(REGEX REPLACE "\n#[^\n]*" "" content "\n${content}")
  set(${out} "${content}" PARENT_SCOPE)
endfunction()

# A list with each entry's name and format arguments, such as IDS_ASK_MAP_NEW_BOARD%s%s.
function(list_signatures content out)
  string(REGEX MATCHALL "\n[A-Z0-9_]+|%." pieces "${content}")
  list(JOIN pieces "" signatures)
  string(STRIP "${signatures}" signatures)
  string(REPLACE "\n" ";" signatures "${signatures}")
  set(${out} ${signatures} PARENT_SCOPE)
endfunction()

function(check_table table content)
  read_table(english english)
  list_signatures("${english}" missing)
  list_signatures("${content}" present)
  list(REMOVE_ITEM missing ${present})

  file(READ ${RESOURCE_IDS} ids)
  string(REGEX MATCHALL "IDS_[A-Z0-9_]+" ids "${ids}")
  list(TRANSFORM present REPLACE "%.*" "")
  list(REMOVE_ITEM ids ${present})

  if(missing OR ids)
    string(JOIN " " names ${missing} ${ids})
    message(FATAL_ERROR "resources/texts/${table}.txt lacks, or has other arguments for: ${names}")
  endif()
endfunction()

# Writes `folder`/texts.rc, and leaves it alone if nothing has changed.
function(compile_texts table folder)
  read_table(${table} content)
  check_table(${table} "${content}")
  string(REGEX REPLACE "\n(TXT_[^\n]*)" "\n#define \\1" content "${content}")
  string(REGEX REPLACE "\n(IDS_[^\n]*)" "\nSTRINGTABLE { \\1 }" content "${content}")
  file(CONFIGURE OUTPUT ${folder}/texts.rc CONTENT "@content@" @ONLY)
endfunction()
