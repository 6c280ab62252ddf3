# The transcript's rows, search and copy, and whether it follows.
telvora_test(transcript_test
  SOURCES transcript/text_fold_test.cpp transcript/transcript_test.cpp
  LIBS telvora_transcript)
