# The hot-key table is platform-free and checked natively too.
telvora_test(hotkey_names_test SOURCES hook_contract/key_names_test.cpp LIBS telvora_hook_contract)
