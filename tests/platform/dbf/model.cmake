# The grid model's tests: Qt's model tester, and a view over a large table.
find_package(Qt6 REQUIRED COMPONENTS Test)
placeon_test(dbf_model_tests GUI SOURCES table_model_test.cpp LIBS platform Qt6::Test)
