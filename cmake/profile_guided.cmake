# The engine (src/solver/) optimised by a profile, in optimised g++ builds.
# A copy of this project in pgo/instrumented, which builds only the engine
# with the compiler's counters and the training program (tools/), runs a
# short training; the library's engine objects are then compiled with the
# counts it leaves in pgo/profile. The copy lays out its objects as this
# build does, as the compiler names the counts of a source, and identifies
# its functions of internal linkage, by the object's path.
#
# The profile is made from the sources being built: the copy is brought up
# to date at every build, the training runs again whenever its program
# changes, and the engine objects here depend on the training's stamp. A
# training that fails fails the build; a profile that is missing or does not
# fit the code is a compiler error, never a silent plain build. The rest of
# the library is built without: the training runs only the engine, and what
# it never ran would be laid out as cold code.

# The copy: the engine alone, with counters, and the training program.
function(dd_pgo_training_copy)
  file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/solver/*.cpp)
  add_library(ddcore STATIC ${engine_sources})
  target_include_directories(ddcore PUBLIC src)
  find_package(Threads REQUIRED)
  target_link_libraries(ddcore PUBLIC Threads::Threads)
  target_compile_options(ddcore PRIVATE -fprofile-generate=${DD_PGO_PROFILE}
    -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  add_executable(dd_pgo_train tools/pgo_train.cpp)
  target_link_libraries(dd_pgo_train PRIVATE ddcore)
  target_link_options(dd_pgo_train PRIVATE -fprofile-generate)
endfunction()

# This build's side: the copy, its training, and the engine objects built
# with the profile.
function(dd_pgo_build)
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  if(DD_PGO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND build_type STREQUAL "RELEASE" AND NOT DD_SANITIZE
     AND NOT multi_config)
    set(pgo_dir ${CMAKE_BINARY_DIR}/pgo)
    set(profile ${pgo_dir}/profile)
    set(training ${pgo_dir}/instrumented/dd_pgo_train${CMAKE_EXECUTABLE_SUFFIX})
    include(ExternalProject)
    ExternalProject_Add(dd_pgo_instrumented
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      PREFIX ${pgo_dir}
      BINARY_DIR ${pgo_dir}/instrumented
      CMAKE_ARGS -DDD_PGO_TRAINING_COPY=ON -DDD_PGO_PROFILE=${profile}
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS} -DCMAKE_CXX_FLAGS_${build_type}=${CMAKE_CXX_FLAGS_${build_type}}
      BUILD_ALWAYS ON
      BUILD_BYPRODUCTS ${training}
      INSTALL_COMMAND "")
    # The old counts go first, as the new ones would add to them.
    add_custom_command(OUTPUT ${pgo_dir}/trained
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${profile}
      COMMAND ${training}
      COMMAND ${CMAKE_COMMAND} -E touch ${pgo_dir}/trained
      DEPENDS ${training} dd_pgo_instrumented
      COMMENT "Training the engine for its profile-guided build"
      VERBATIM)
    add_custom_target(dd_pgo_profile DEPENDS ${pgo_dir}/trained)
    file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/solver/*.cpp)
    set_source_files_properties(${engine_sources} PROPERTIES
      COMPILE_OPTIONS "-fprofile-use=${profile};-fprofile-prefix-path=${CMAKE_BINARY_DIR};-Werror=missing-profile"
      OBJECT_DEPENDS ${pgo_dir}/trained)
    add_dependencies(ddcore dd_pgo_profile)
    message(STATUS "The engine is optimised by the profile of a training run (-DDD_PGO=ON)")
  endif()
endfunction()
