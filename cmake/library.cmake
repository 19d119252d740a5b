# The public library: the objects of src/api/ over the core library's engine
# and readers, built once and taken by libddsolve.so (versioned SONAME; it
# exports the public names alone, cmake/ddsolve.map) and libddsolve.a, installed with the header
# include/ddsolve/ddsolve.h, a CMake package (find_package(ddsolve) gives
# ddsolve::ddsolve, the shared one, and ddsolve::ddsolve_static) and a
# pkg-config file.
include(CMakePackageConfigHelpers)

file(GLOB API_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/api/*.cpp)
add_library(ddsolve_api OBJECT ${API_SOURCES})
set_target_properties(ddsolve_api PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(ddsolve_api PUBLIC ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(ddsolve_api PRIVATE ddcore)
target_compile_definitions(ddsolve_api PRIVATE DD_VERSION="${PROJECT_VERSION}")

set(api_interface $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

add_library(ddsolve_shared SHARED $<TARGET_OBJECTS:ddsolve_api>)
target_link_libraries(ddsolve_shared PRIVATE ddcore)
target_link_options(ddsolve_shared PRIVATE -Wl,--no-undefined -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/ddsolve.map)
set_property(TARGET ddsolve_shared APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/ddsolve.map)

# The static one takes the core's objects that the API reaches: the deal
# readers and the par, the engine and the plan of a batch's engines.
add_library(ddsolve_static STATIC $<TARGET_OBJECTS:ddsolve_api>
  "$<FILTER:$<TARGET_OBJECTS:ddcore>,INCLUDE,/src/(deal/|solver/)>")
add_dependencies(ddsolve_static ddcore)
target_link_libraries(ddsolve_static INTERFACE Threads::Threads)

foreach(library ddsolve_shared ddsolve_static)
  target_include_directories(${library} INTERFACE ${api_interface})
endforeach()
set_target_properties(ddsolve_shared PROPERTIES OUTPUT_NAME ddsolve EXPORT_NAME ddsolve
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
set_target_properties(ddsolve_static PROPERTIES OUTPUT_NAME ddsolve EXPORT_NAME ddsolve_static)

set(DD_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ddsolve)
install(TARGETS ddsolve_shared ddsolve_static EXPORT ddsolveTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES include/ddsolve/ddsolve.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ddsolve)
install(EXPORT ddsolveTargets NAMESPACE ddsolve:: DESTINATION ${DD_CMAKE_PACKAGE_DIR})
configure_package_config_file(cmake/ddsolveConfig.cmake.in ${CMAKE_BINARY_DIR}/ddsolveConfig.cmake
  INSTALL_DESTINATION ${DD_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ddsolveConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ddsolveConfig.cmake ${CMAKE_BINARY_DIR}/ddsolveConfigVersion.cmake
  DESTINATION ${DD_CMAKE_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own place, so that it holds
# wherever cmake --install --prefix puts it.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH DD_PC_TO_PREFIX /prefix/${pc_dir} /prefix)
configure_file(cmake/ddsolve.pc.in ${CMAKE_BINARY_DIR}/ddsolve.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/ddsolve.pc DESTINATION ${pc_dir})

# The install in a prefix of its own, the example built against it and run.
function(dd_library_install_test)
  set(python "")
  if(TARGET ddsolve_python)
    set(python ${Python3_EXECUTABLE})
  endif()
  set(flags "")
  if(DD_SANITIZE)
    set(flags "-fsanitize=address,undefined")
  endif()
  add_test(NAME library.installed_package COMMAND ${PROJECT_SOURCE_DIR}/tests/installed_library.sh
    ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} "${python}" "${flags}")
  set_tests_properties(library.installed_package PROPERTIES TIMEOUT 600)
  if(DD_PYTHON_SANITIZER_ENVIRONMENT)
    set_tests_properties(library.installed_package PROPERTIES
      ENVIRONMENT "DD_PYTHON_ENVIRONMENT=${DD_PYTHON_SANITIZER_ENVIRONMENT}")
  endif()
endfunction()
