# The installed game and its Debian package. These drive the normal build's
# files (the sanitizer build skips every test named package_*).
find_package(Qt6 REQUIRED COMPONENTS Svg)

# Compares the scalable icon with the largest picture; used by package_install.sh.
add_executable(package_iconcheck package_iconcheck.cpp)
target_link_libraries(package_iconcheck PRIVATE Qt6::Gui Qt6::Svg)

add_test(NAME package_install
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_install.sh
          ${CMAKE_BINARY_DIR} $<TARGET_FILE:package_iconcheck> ${PROJECT_VERSION})
set_tests_properties(package_install PROPERTIES TIMEOUT 120)

add_test(NAME package_deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package_deb.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package_deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
