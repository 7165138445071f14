# Compiles the topics of help/<language> into a help file with a table of contents.
find_program(CHMCMD NAMES chmcmd-3.2.2 chmcmd REQUIRED)
add_custom_target(q9_help)

# In the order of the table of contents. src/panel/help.cpp asks for them by these names. A topic
# sets in bold only the labels that the dialogs and messages show, in its language's words.
set(HELP_TOPICS
  IDH_CONTENTS.htm
  HIDD_DEVICE_PAGE.htm
  HIDD_DIALOG_ADD_DEL_LOG_NAME.htm
  HIDD_DIALOG_NewLogDevice.htm
  HIDD_DIALOG_INSTALL_DEFAULT_LOG_DEVICE.htm
  IDD_LLDP_PAGE.htm
  HIDD_WARNING.htm)

# The line of the table of contents for one topic, named by the topic's title.
function(contents_entry path out)
  file(READ ${path} page)
  # The table is read in the system's code page, whichever that is.
  if(NOT page MATCHES "<title>([ -~]+)</title>")
    message(FATAL_ERROR "${path} needs a title in ASCII: write &uuml; and the like")
  endif()
  cmake_path(GET path FILENAME topic)
  string(CONCAT entry "<li><object type=\"text/sitemap\">"
    "<param name=\"Name\" value=\"${CMAKE_MATCH_1}\">"
    "<param name=\"Local\" value=\"${topic}\"></object>\n")
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

# Makes help/<language>/help.chm in the build folder. `locale` is the language's Windows id.
function(compile_help language locale)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/help/${language})
  set(title "Derored ude VU/VU Ziruzeder")

  # The compiler stores a file under the path that it is given, so all go into one folder.
  configure_file(help/help.css ${folder}/help.css COPYONLY)
  set(entries "")
  foreach(topic IN LISTS HELP_TOPICS)
    configure_file(help/${language}/${topic} ${folder}/${topic} COPYONLY)
    contents_entry(${CMAKE_CURRENT_SOURCE_DIR}/help/${language}/${topic} entry)
    string(APPEND entries "${entry}")
  endforeach()
  set(files ${HELP_TOPICS} help.css)
  list(JOIN files "\n" file_lines)
  configure_file(help/contents.hhc.in ${folder}/contents.hhc @ONLY)
  configure_file(help/project.hhp.in ${folder}/project.hhp @ONLY)

  list(APPEND files contents.hhc project.hhp)
  list(TRANSFORM files PREPEND ${folder}/)
  add_custom_command(OUTPUT ${folder}/help.chm DEPENDS ${files}
    COMMAND ${CHMCMD} --no-html-scan --verbosity 1 project.hhp WORKING_DIRECTORY ${folder})
endfunction()

# Ships the help file of a letter: that of `language` if it has topics, else the English one.
function(ship_help letter language)
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/help/${language})
    set(language english)
  endif()
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/help/${language}/help.chm)
  set(shipped ${DIST_DIR}/Q9IXATD${letter}.CHM)
  add_custom_command(OUTPUT ${shipped} DEPENDS ${compiled}
    COMMAND ${CMAKE_COMMAND} -E copy ${compiled} ${shipped})
  target_sources(q9_help PRIVATE ${shipped})
endfunction()
