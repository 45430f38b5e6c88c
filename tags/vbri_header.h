#pragma once
#include "tags/xing_header.h"

// The VBRI header, 32 bytes after the frame's four header bytes.
TMpegVbrInfo ReadVbriHeader(std::span<const uint8_t> buf, size_t offset, const TMpegFrameHeader& first);
