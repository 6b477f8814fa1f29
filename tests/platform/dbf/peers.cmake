# The engine's tests against other processes and other readers, each in a
# binary of its own.

# The child process the sharing tests start, several at a time.
add_executable(dbf_worker dbf_worker.cpp sharing_rows.h index_rows.h)
target_link_libraries(dbf_worker PRIVATE platform)

placeon_test(dbf_sharing_tests SOURCES sharing_test.cpp sharing_rows.h LIBS platform)
add_dependencies(dbf_sharing_tests dbf_worker)
target_compile_definitions(dbf_sharing_tests PRIVATE DBF_WORKER_PATH="$<TARGET_FILE:dbf_worker>")

# The index against an in-memory model, in one process and with a worker
# writing beside it.
placeon_test(dbf_index_model_tests SOURCES index_model_test.cpp index_rows.h LIBS platform)
add_dependencies(dbf_index_model_tests dbf_worker)
target_compile_definitions(dbf_index_model_tests PRIVATE DBF_WORKER_PATH="$<TARGET_FILE:dbf_worker>")

# python3-dbf (through peers/dbf_peer.py) and dbview.
placeon_test(dbf_interop_tests SOURCES interop_test.cpp LIBS platform)
target_compile_definitions(dbf_interop_tests PRIVATE DBF_PEERS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/peers")
