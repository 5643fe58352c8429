#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/win/Types.h"

// The framework's growable array: contiguous elements addressed by int indexes.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray
{
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    void SetSize(int newSize, int growBy = -1)
    {
        (void)growBy;
        m_items.resize(static_cast<std::size_t>(std::max(newSize, 0)));
    }
    void RemoveAll() { m_items.clear(); }
    void FreeExtra() { m_items.shrink_to_fit(); }

    const TYPE& GetAt(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    TYPE& ElementAt(int index) { return m_items[static_cast<std::size_t>(index)]; }
    void SetAt(int index, ARG_TYPE item) { m_items[static_cast<std::size_t>(index)] = item; }
    void SetAtGrow(int index, ARG_TYPE item)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, item);
    }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    int Add(ARG_TYPE item)
    {
        m_items.push_back(item);
        return GetUpperBound();
    }
    int Append(const CArray& other)
    {
        const int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArray& other)
    {
        if (this != &other)
            m_items = other.m_items;
    }
    void InsertAt(int index, ARG_TYPE item, int count = 1)
    {
        if (count <= 0)
            return;
        if (index >= GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), item);
    }
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count <= 0 || index >= GetSize())
            return;
        const int last = std::min(index + count, GetSize());
        m_items.erase(m_items.begin() + index, m_items.begin() + last);
    }

    typename std::vector<TYPE>::iterator begin() { return m_items.begin(); }
    typename std::vector<TYPE>::iterator end() { return m_items.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<TYPE> m_items;
};
