// SPDX-License-Identifier: Apache-2.0
#ifndef PDFPAGETREE_H
#define PDFPAGETREE_H

class DeviceBytes;

namespace PdfPageTree {

// Reads the document in `bytes` and resolves every node of its page tree
// where the cross-reference table says, the top level's kids shared out
// over up to `threads` threads, each with its own reader. Returns the number
// of pages; throws std::exception on a document that does not parse cleanly,
// a node that is neither a page nor a page tree, or a node reached twice.
int countPages(DeviceBytes &bytes, int threads);

} // namespace PdfPageTree

#endif // PDFPAGETREE_H
