// SPDX-License-Identifier: Apache-2.0
#include "core/output/pdfpagetree.h"

#include "core/output/pdfdevicesource.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace PdfPageTree {

namespace {

// Below this many pages one thread is quicker than starting more.
constexpr int pagesPerThread = 1024;

void open(QPDF &pdf, DeviceBytes &bytes)
{
    pdf.setSuppressWarnings(true);
    // A damaged file must not pass as sound after a silent repair.
    pdf.setAttemptRecovery(false);
    pdf.processInputSource(std::make_shared<PdfDeviceSource>(bytes));
}

void requireClean(QPDF &pdf)
{
    if (pdf.anyWarnings())
        throw std::runtime_error("the document has errors");
}

bool isType(QPDFObjectHandle node, const char *type)
{
    return node.isDictionary() && node.getKey("/Type").isNameAndEquals(type);
}

// The kids of a page tree node, by object number, none resolved yet.
std::vector<QPDFObjGen> kidsOf(QPDFObjectHandle node)
{
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray())
        throw std::runtime_error("a page tree node without kids");
    std::vector<QPDFObjGen> ids;
    ids.reserve(size_t(kids.getArrayNItems()));
    for (int i = 0; i < kids.getArrayNItems(); ++i) {
        QPDFObjectHandle kid = kids.getArrayItem(i);
        if (!kid.isIndirect())
            throw std::runtime_error("a page tree kid is not an object of its own");
        ids.push_back(kid.getObjGen());
    }
    return ids;
}

struct Walk
{
    int pages = 0;
    std::vector<QPDFObjGen> seen;   // every node reached, pages and trees
    std::set<QPDFObjGen> trees;     // the tree nodes, so that a loop ends at once
};

void walk(QPDF &pdf, const QPDFObjGen &id, Walk &into, int depth)
{
    into.seen.push_back(id);
    QPDFObjectHandle node = pdf.getObjectByObjGen(id);
    if (isType(node, "/Page")) {
        ++into.pages;
        // Read and checked: dropped, so that a reader holds one page at a
        // time, not all of them (a few KB each).
        pdf.replaceObject(id, QPDFObjectHandle::newNull());
        return;
    }
    if (!isType(node, "/Pages"))
        throw std::runtime_error("a page tree kid is neither a page nor a page tree");
    if (!into.trees.insert(id).second)
        throw std::runtime_error("a page tree node is reached twice");
    if (depth > 64)
        throw std::runtime_error("the page tree is too deep");
    for (const QPDFObjGen &kid : kidsOf(node))
        walk(pdf, kid, into, depth + 1);
}

void walkSlice(QPDF &pdf, const std::vector<QPDFObjGen> &kids, size_t from, size_t to, Walk &into)
{
    for (size_t i = from; i < to; ++i)
        walk(pdf, kids[i], into, 1);
    requireClean(pdf);
}

} // namespace

int countPages(DeviceBytes &bytes, int threads)
{
    QPDF head;
    open(head, bytes);
    QPDFObjectHandle root = head.getRoot().getKey("/Pages");
    if (!isType(root, "/Pages"))
        throw std::runtime_error("the document has no page tree");
    const std::vector<QPDFObjGen> kids = kidsOf(root);
    requireClean(head);

    const size_t parts = size_t(std::clamp(int(kids.size()) / pagesPerThread, 1, std::max(threads, 1)));
    std::vector<Walk> walks(parts);
    for (Walk &w : walks)
        w.trees.insert(root.getObjGen());
    std::vector<std::exception_ptr> failures(parts);
    const auto bounds = [&](size_t part) { return kids.size() * part / parts; };
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (size_t part = 1; part < parts; ++part) {
        helpers.emplace_back([&, part] {
            try {
                // qpdf's objects belong to one reader; each thread has its own.
                QPDF pdf;
                open(pdf, bytes);
                walkSlice(pdf, kids, bounds(part), bounds(part + 1), walks[part]);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        });
    }
    try {
        walkSlice(head, kids, 0, bounds(1), walks[0]);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    std::vector<QPDFObjGen> seen{root.getObjGen()};
    int pages = 0;
    for (Walk &w : walks) {
        pages += w.pages;
        seen.insert(seen.end(), w.seen.begin(), w.seen.end());
    }
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end())
        throw std::runtime_error("a page tree node is reached twice");
    return pages;
}

} // namespace PdfPageTree
