# The project's targets as a layer graph: boltworks_check_layers() writes every target of the
# source folders (not tests/ or bench/) with its folder, sources and direct links to
# ${CMAKE_BINARY_DIR}/layers.cmake, and adds a test that runs cmake/CheckLayers.cmake on it: each
# target links exactly the targets whose headers it includes, and the links form no cycle.

function(boltworks_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${sub})
    if(NOT rel MATCHES "^(tests|bench)(/|$)")
      boltworks_collect_targets(${sub} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(boltworks_check_layers)
  boltworks_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "set(LAYER_TARGETS ${targets})\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      set(sources "")
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(sources ${target} SOURCES)
    endif()
    set(own "")
    foreach(link IN LISTS links)
      if(link IN_LIST targets)
        list(APPEND own ${link})
      endif()
    endforeach()
    string(APPEND text "set(LAYER_${target}_TYPE ${type})\n"
                       "set(LAYER_${target}_DIR \"${dir}\")\n"
                       "set(LAYER_${target}_SOURCES ${sources})\n"
                       "set(LAYER_${target}_LINKS ${own})\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.cmake "${text}")
  add_test(NAME TargetGraph.LinksMatchIncludesWithoutCycles
    COMMAND ${CMAKE_COMMAND} -DLAYERS=${CMAKE_BINARY_DIR}/layers.cmake -DROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
endfunction()
